#pragma once
// FormGActionTable.h: the actions of the CAD view window, one line each:
// X(name, Tag, caption, category, handler). The handler says what the
// action's trigger runs:
//   Exec    _ExecExecute: engine command Tag (parameter 0), or the
//           document's file operation Tag - 60000 above 60000
//   Custom  _CustomExecute: engine command Tag + 30000
//   Snap    tbSnapClick (self-ticking)
//   SnapOk  SnapOkExecute (self-ticking)
//   SnapSet _SnapExecExecute
//   Own     the window's own handler, named after the action (<name>Execute)
//   Grey    a command that does nothing here: in its menu, greyed
//   None    no handler: the action is shown disabled
//
// TFormG declares one member per line (FormG.h); BuildActions makes them.

// clang-format off
#define VQ_FORMG_ACTIONS(X) \
    /* Fichier */ \
    X(fRaster, 8, "Rasterise", "Fichier", Exec) \
    X(fRaterize, 8, "Créer une image", "Fichier", Exec) \
    X(fPurge, 60005, "Purger", "Fichier", Exec) \
    X(fRegen, 60006, "Régénération", "Fichier", Exec) \
    X(fClearXData, 60007, "Clear Extra data", "Fichier", Exec) \
    X(fTrier, 60008, "Trier les tables", "Fichier", Exec) \
    X(fOuvrir, 0, "Ouvrir Dessin", "Fichier", Own) \
    X(fNew, 0, "Nouveau", "Fichier", Own) \
    X(fSauve, 0, "&Sauvegarder", "Fichier", Own) \
    X(fSaveAs, 0, "Sauvegarder sous", "Fichier", Own) \
    X(fRecent, 0, "Fichiers récents", "Fichier", Own) \
    X(fAddDrw, 0, "Ajoute dessin", "Fichier", Own) \
    X(fFileBlocAdd, 0, "Ajouter fichier en Référence", "Fichier", Own) \
    X(FFermer, 0, "Fermer", "Fichier", Grey) \
    X(fImprime, 0, "&Imprimer", "Fichier", Own) \
    X(dImage, 0, "Image", "Fichier", Own) \
    X(dMiseEnPage, 0, "Mise en Page", "Fichier", Own) \
    X(divCaptureVideo, 0, "Capture Vidéo", "Fichier", Own) \
    X(WEBNom, 0, "Nom connection", "Fichier", Own) \
    X(WEBIP, 0, "Adresse IP", "Fichier", Own) \
    X(WEBConnect, 0, "Connecté ?", "Fichier", Own) \
    /* Dessin */ \
    X(dPoint, 201, "&Point", "Dessin", Exec) \
    X(dLigne, 202, "Ligne", "Dessin", Exec) \
    X(dXLine, 203, "Ligne de construction", "Dessin", Exec) \
    X(dRay, 204, "Rayon de construction", "Dessin", Exec) \
    X(dPolyligne, 205, "Polyligne", "Dessin", Exec) \
    X(dPolygone, 206, "Polygone régulier", "Dessin", Exec) \
    X(dRectangle, 207, "Rectangle", "Dessin", Exec) \
    X(dCercle, 208, "Cercle", "Dessin", Exec) \
    X(dArc, 209, "Arc", "Dessin", Exec) \
    X(dEllipse, 210, "Ellipse", "Dessin", Exec) \
    X(dText, 211, "Texte normal", "Dessin", Exec) \
    X(dTextMulti, 212, "Texte multiligne", "Dessin", Exec) \
    X(dAtext, 213, "Texte en Arc", "Dessin", Exec) \
    X(dIBlock, 214, "Insérer un bloc", "Dessin", Exec) \
    X(dVPort, 215, "ViewPort", "Dessin", Exec) \
    X(dDefAtt, 217, "Attribut Def", "Dessin", Exec) \
    X(dHachure, 218, "Hachure", "Dessin", Exec) \
    X(dBoundary, 219, "Contour fermé", "Dessin", Exec) \
    X(dWText, 220, "Text Windows", "Dessin", Exec) \
    X(ddimRot, 231, "Dim Rot", "Dessin", Exec) \
    X(dDimAL, 232, "Dim Aligne", "Dessin", Exec) \
    X(dDimOrd, 233, "Dim Ord", "Dessin", Exec) \
    X(dDimRad, 234, "Dim Rad", "Dessin", Exec) \
    X(dDimDia, 235, "Dim Diam", "Dessin", Exec) \
    X(dDimAng, 236, "Dim Angle", "Dessin", Exec) \
    X(dLeader, 237, "Leader", "Dessin", Exec) \
    X(dCenterMark, 238, "Marque centre", "Dessin", Exec) \
    X(dECW, 239, "ECW", "Dessin", Exec) \
    X(dMline, 240, "Multiligne", "Dessin", Exec) \
    X(dSpline, 241, "Spline", "Dessin", Exec) \
    X(dRoadPlan, 242, "Road Plan", "Dessin", Exec) \
    X(dBezier, 243, "Bezier", "Dessin", Exec) \
    X(dTin, 244, "Triangulation", "Dessin", Exec) \
    X(dFace, 245, "Face", "Dessin", Exec) \
    X(dPlaceImage, 0, "Placer une Image", "Dessin", Exec) \
    X(dImageG90, 0, "Tourner de 90° à gauche", "Dessin", Exec) \
    X(dImageD90, 0, "Tourne de 90 ° à Droite", "Dessin", Exec) \
    /* Operations */ \
    X(oCouper, 301, "Couper", "Operations", Exec) \
    X(oCopie, 302, "Copier", "Operations", Exec) \
    X(oColler, 303, "Coller", "Operations", Exec) \
    X(oUndo, 304, "Défaure", "Operations", Exec) \
    X(oRefaire, 305, "Refaire", "Operations", Exec) \
    X(oCopier, 306, "Copier", "Operations", Exec) \
    X(oErase, 307, "Effacer", "Operations", Exec) \
    X(oMove, 308, "Déplacer", "Operations", Exec) \
    X(oRotate, 309, "Tourner", "Operations", Exec) \
    X(oScale, 310, "Echelle", "Operations", Exec) \
    X(oMiror, 311, "Mirroir", "Operations", Exec) \
    X(oExplode, 312, "Décompose", "Operations", Exec) \
    X(oJoindre, 314, "Joindre", "Operations", Exec) \
    X(oDep, 315, "Nettoie", "Operations", Exec) \
    X(oOrder, 316, "Ordonner", "Operations", Exec) \
    X(oCloseBlock, 317, "Fermer l'éditeur de bloc", "Operations", Exec) \
    X(oTrim, 318, "Découpe", "Operations", Exec) \
    X(oExtend, 319, "Etend", "Operations", Exec) \
    X(oOffset, 320, "Décalage", "Operations", Exec) \
    X(oBreak, 321, "Arret", "Operations", Exec) \
    X(oStrech, 322, "Etirer", "Operations", Exec) \
    X(oRaccord, 323, "Raccord", "Operations", Exec) \
    /* MNT */ \
    X(TinAddPoint, 332, "Ajoute point", "MNT", Exec) \
    /* Format */ \
    X(fGlobal, 118, "Parametres globaux", "Format", Exec) \
    X(fLayer, 501, "Layer", "Format", Exec) \
    X(fLayerNF, 502, "Layer sans filtre", "Format", Exec) \
    X(fClouleur, 503, "Couleurs", "Format", Exec) \
    X(fTLigne, 505, "Type de ligne", "Format", Exec) \
    X(fTextStyle, 507, "Style de textes", "Format", Exec) \
    X(fBlock, 508, "Créer Blocks", "Format", Exec) \
    X(fBlockDial, 509, "Blocks", "Format", Exec) \
    X(fImage, 510, "Image manager", "Format", Exec) \
    X(fPtStype, 511, "Style de points", "Format", Exec) \
    X(fDimStyle, 512, "Cotations", "Format", Exec) \
    X(fMultiLignes, 513, "Multilignes", "Format", Exec) \
    X(fVues, 514, "Gestion des vues", "Format", Exec) \
    X(fLimites, 515, "Limites", "Format", Exec) \
    X(fUnites, 516, "Unités", "Format", Exec) \
    X(fParam, 517, "Paramètres dessin", "Format", Exec) \
    /* Zoom ("Zoom +" zooms in with 401, as the main window's button) */ \
    X(ZoomAll, 403, "Zoom Etendu", "Zoom", Exec) \
    X(ZoomPrev, 405, "Zoom précédent", "Zoom", Exec) \
    X(ZoomSel, 406, "Zoom sur Sélection", "Zoom", Exec) \
    X(ZoomRT, 420, "Zoom temps réel", "Zoom", Exec) \
    X(ZoomWin, 421, "Zoom Fenetre", "Zoom", Exec) \
    X(ZoomPlus, 401, "Zoom +", "Zoom", Exec) \
    X(ZoomMoins, 402, "Zoom -", "Zoom", Exec) \
    X(ZoomPan, 0, "Panoramique", "Zoom", Exec) \
    /* Mesures */ \
    X(mDist, 124, "Distance", "Mesures", Exec) \
    X(mSurface, 125, "Surfaces", "Mesures", Exec) \
    /* Select */ \
    X(Regen, 120, "Regénération", "Select", Exec) \
    X(SelOptions, 122, "Options de sélection", "Select", Exec) \
    X(SelRapide, 123, "Sélection rapide", "Select", Exec) \
    X(SelByPol, 126, "Selection par polygone", "Select", Exec) \
    X(SelLayer, 127, "Layer courant", "Select", Exec) \
    X(SelAll, 128, "Sélectionne Tout", "Select", Exec) \
    X(SelClear, 129, "Supprime la sélection", "Select", Exec) \
    /* Divers */ \
    X(DivAide, 1001, "Aide", "Divers", Exec) \
    X(divReset, 1003, "Redessine", "Divers", Exec) \
    X(DivLimites, 515, "Limites", "Divers", Exec) \
    X(p, 516, "Unités", "Divers", Exec) \
    X(DivParamDes, 517, "Paramètres du dessin", "Divers", Exec) \
    X(dCalibrePhoto, 0, "Calibrer un appareil Photo", "Divers", Exec) \
    X(divCouleur, 0, "Couleur", "Divers", Exec) \
    X(divTopologie, 0, "Topologie", "Divers", Exec) \
    X(divBoites, 0, "Boites", "Divers", Exec) \
    /* No category */ \
    X(_Exec, 0, "Execute", "", Exec) \
    X(_Custom, 0, "Custom", "", Custom) \
    /* Snap: the view switches, the ten object snaps, the settings */ \
    X(sNoeud, 1101, "Noeud", "Snap", Snap) \
    X(sEnd, 1102, "Extrémité", "Snap", Snap) \
    X(sMilieu, 1103, "Milieu", "Snap", Snap) \
    X(sCentre, 1104, "Centre", "Snap", Snap) \
    X(sQuadrant, 1105, "Quadrant", "Snap", Snap) \
    X(sProche, 1106, "Proche", "Snap", Snap) \
    X(sInter, 1107, "Intersection", "Snap", Snap) \
    X(sPerp, 1108, "Perpendiculaire", "Snap", Snap) \
    X(sTangent, 1109, "Tangent", "Snap", Snap) \
    X(sInsert, 1110, "Insertion", "Snap", Snap) \
    X(snap, 1111, "Accrochages", "Snap", SnapSet) \
    X(SnapOk, 1014, "Active les accrochages", "Snap", SnapOk) \
    X(Polaire, 1015, "Mode Polaire", "Snap", Snap) \
    X(Ortho, 1016, "Mode Orthogonal", "Snap", Snap) \
    X(Grille, 1011, "Grille active", "Snap", Snap) \
    X(AccrGrille, 1012, "Accrochage sur la grille", "Snap", Snap) \
    X(_SnapExec, 0, "Accrochages", "Snap", SnapSet) \
    X(_snap, 0, "Accrochages", "", SnapSet) \
    /* Topo and Profil: placeholders that answer 0, greyed */ \
    X(TopoGestion, 1, "Gestion", "Topo", Grey) \
    X(TopoImporte, 2, "Importe", "Topo", Grey) \
    X(TopoExporte, 3, "Exporte", "Topo", Grey) \
    X(TopoCode1, 11, "Code 1", "Topo", Grey) \
    X(TopoCode2, 12, "Code 2", "Topo", Grey) \
    X(TopoCode3, 13, "Code 3", "Topo", Grey) \
    X(TopoPhotos, 15, "Photos", "Topo", Grey) \
    X(TopoExecute, 0, "Execute", "Topo", Grey) \
    X(ProfSaisieAxe, 1, "Saisie de l'axe", "Profil", Grey) \
    X(ProfOuvrir, 2, "Ouvrir", "Profil", Grey) \
    X(ProfCalcul, 3, "Calcul", "Profil", Grey) \
    X(ProfGestion, 4, "Gestion", "Profil", Grey) \
    X(ProfilPraram, 10, "Paramètres", "Profil", Grey) \
    X(ProfExec, 0, "Execute", "Profil", Grey) \
    /* Points: the point page's actions do nothing, greyed */ \
    X(PointPoint, 0, "Point", "Points", Grey) \
    X(PointMatricules, 0, "Matricules", "Points", Grey) \
    X(PointAltitudes, 0, "Altitudes", "Points", Grey) \
    X(PointCode1, 0, "Code 1", "Points", Grey) \
    /* Without handler */ \
    X(TinDelTri, 0, "TinDelTri", "MNT", None) \
    X(TinDelPtn, 0, "TinDelPtn", "MNT", None) \
    X(TinType, 0, "TinType", "MNT", None) \
    X(fCouleurFond, 0, "fCouleurFond", "Format", None) \
    X(cConvert, 0, "cConvert", "", None) \
    X(cHelmert, 0, "cHelmert", "", None) \
    X(cHomographie, 0, "cHomographie", "", None) \
    X(cHomoRect, 0, "cHomoRect", "", None) \
    X(HOMOCalibre, 0, "HOMOCalibre", "", None) \
    X(divPImport, 0, "divPImport", "Divers", None) \
    X(cProjetRoutier, 0, "cProjetRoutier", "", None) \
    X(pImport, 0, "pImport", "", None) \
    X(divMetre, 0, "divMetre", "Divers", None) \
    X(MetreSaisie, 0, "MetreSaisie", "", None) \
    X(fMifMid, 0, "fMifMid", "Fichier", None) \
    X(divStructure, 0, "divStructure", "Divers", None) \
    X(fXrefClear, 0, "fXrefClear", "Fichier", None) \
    X(divBoitesDessin, 0, "divBoitesDessin", "Divers", None) \
    X(sigEdigeo, 0, "sigEdigeo", "", None) \
    X(PointIsole2, 0, "PointIsole2", "Points", None) \
    X(PointIsole23, 0, "PointIsole23", "Points", None) \
    X(PointCode2, 0, "PointCode2", "Points", None) \
    X(PointCode3, 0, "PointCode3", "Points", None) \
    X(AstBar, 0, "AstBar", "", None) \
    X(_ClavierAlpha, 0, "_ClavierAlpha", "", None) \
    X(_ClavierNum, 0, "_ClavierNum", "", None) \
    X(DossierDef, 0, "DossierDef", "", None) \
    X(fDossiers, 0, "fDossiers", "", None) \
    X(Action1, 0, "Action1", "", None) \
    X(Action2, 0, "Action2", "", None) \
    X(Action3, 0, "Action3", "", None)
// clang-format on
