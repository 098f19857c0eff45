// CommandNames.cpp: the one table of built-in command captions and of the
// names typed in the command strip.
#include "engine/ui/CommandNames.h"

#include <QHash>
#include <QSet>

namespace engine::ui {

namespace {

// Maps built-in command numbers to captions and typed names to numbers, all from one constant
// table. A caption is found by scanning the table; a typed name is folded to a plain form and
// looked up in a hash built from the same rows at first use. Several rows may share a number and
// two rows may share a folded name, so the order of the rows decides which caption is shown and
// which command a name starts. The set of commands that only look at the drawing stands apart from
// the table and has to be kept in step by hand.
struct CommandName {
    int number;
    const char16_t* name;
    // The caption of the action that carries the number (the first one of a
    // number is what the engine shows); otherwise a short or English name
    // that is only typed.
    bool caption;
};

// In the order of the numbers. When two commands answer to one name, the
// first entry wins: "Copier" types the copy with a base point (306), which
// comes before the clipboard copy (302, typed "COPIERPP") for that reason.
const CommandName kNames[] = {
    {7, u"&Imprimer", true},
    {8, u"Rasterise", true},
    {8, u"Créer une image", true},
    {118, u"Parametres globaux", true},
    {120, u"Regénération", true},
    {120, u"REGEN", false},
    {122, u"Options de sélection", true},
    {123, u"Sélection rapide", true},
    {124, u"Distance", true},
    {125, u"Surfaces", true},
    {125, u"SURFACE", false},
    {126, u"Selection par polygone", true},
    {126, u"Sélection par une ligne", true},
    {127, u"Layer courant", true},
    {128, u"Sélectionne Tout", true},
    {129, u"Supprime la sélection", true},
    {201, u"&Point", true},
    {202, u"Ligne", true},
    {202, u"LINE", false},
    {203, u"Ligne de construction", true},
    {204, u"Rayon de construction", true},
    {205, u"Polyligne", true},
    {205, u"PLINE", false},
    {206, u"Polygone régulier", true},
    {206, u"POLYGONE", false},
    {207, u"Rectangle", true},
    {208, u"Cercle", true},
    {208, u"CIRCLE", false},
    {209, u"Arc", true},
    {210, u"Ellipse", true},
    {211, u"Texte normal", true},
    {211, u"TEXTE", false},
    {211, u"TEXT", false},
    {212, u"Texte multiligne", true},
    {213, u"Texte en Arc", true},
    {214, u"Insérer un bloc", true},
    {214, u"BLOC", false},
    {214, u"INSERER", false},
    {215, u"ViewPort", true},
    {217, u"Attribut Def", true},
    {217, u"ATTDEF", false},
    {218, u"Hachure", true},
    {219, u"Contour fermé", true},
    {220, u"Text Windows", true},
    {231, u"Dim Rot", true},
    {231, u"DIMROT", false},
    {232, u"Dim Aligne", true},
    {232, u"COTE", false},
    {232, u"DIMALI", false},
    {233, u"Dim Ord", true},
    {233, u"DIMORD", false},
    {234, u"Dim Rad", true},
    {234, u"DIMRAD", false},
    {235, u"Dim Diam", true},
    {235, u"DIMDIA", false},
    {236, u"Dim Angle", true},
    {236, u"DIMANG", false},
    {237, u"Leader", true},
    {238, u"Marque centre", true},
    {239, u"ECW", true},
    {240, u"Multiligne", true},
    {241, u"Spline", true},
    {242, u"Road Plan", true},
    {242, u"TRACE", false},
    {243, u"Bezier", true},
    {244, u"Triangulation", true},
    {245, u"Face", true},
    {301, u"Couper", true},
    {306, u"Copier", true},
    {306, u"COPY", false},
    {302, u"Copier", true},
    {302, u"COPIERPP", false},
    {303, u"Coller", true},
    {304, u"Défaure", true},
    {304, u"DEFAIRE", false},
    {304, u"UNDO", false},
    {305, u"Refaire", true},
    {305, u"REDO", false},
    {307, u"Effacer", true},
    {307, u"ERASE", false},
    {308, u"Déplacer", true},
    {308, u"MOVE", false},
    {309, u"Tourner", true},
    {309, u"ROTATE", false},
    {310, u"Echelle", true},
    {310, u"SCALE", false},
    {311, u"Mirroir", true},
    {311, u"MIROIR", false},
    {311, u"MIRROR", false},
    {312, u"Décompose", true},
    {312, u"EXPLODE", false},
    {314, u"Joindre", true},
    {314, u"JOIN", false},
    {315, u"Nettoie", true},
    {316, u"Ordonner", true},
    {317, u"Fermer l'éditeur de bloc", true},
    {317, u"FERMER BLOC", false},
    {318, u"Découpe", true},
    {318, u"TRIM", false},
    {319, u"Etend", true},
    {319, u"EXTEND", false},
    {320, u"Décalage", true},
    {320, u"OFFSET", false},
    {321, u"Arret", true},
    {321, u"BREAK", false},
    {322, u"Etirer", true},
    {322, u"STRETCH", false},
    {323, u"Raccord", true},
    {323, u"FILLET", false},
    {332, u"Ajoute point", true},
    {401, u"Zoom &+", true},
    {402, u"Zoom -", true},
    {403, u"Zoom Etendu", true},
    {403, u"ZE", false},
    {405, u"Zoom précédent", true},
    {405, u"ZP", false},
    {406, u"Zoom sur Sélection", true},
    {420, u"Zoom temps réel", true},
    {421, u"Zoom Fenetre", true},
    {421, u"ZF", false},
    {501, u"Layer", true},
    {502, u"Layer sans filtre", true},
    {503, u"Couleurs", true},
    {505, u"Type de ligne", true},
    {507, u"Style de textes", true},
    {508, u"Créer Blocks", true},
    {508, u"CREER BLOC", false},
    {509, u"Blocks", true},
    {510, u"Image manager", true},
    {511, u"Style de points", true},
    {512, u"Cotations", true},
    {513, u"Multilignes", true},
    {514, u"Gestion des vues", true},
    {515, u"Limites", true},
    {516, u"Unités", true},
    {517, u"Paramètres du dessin", true},
    {1001, u"Aide", true},
    {1003, u"Redessine", true},
    {1011, u"Grille active", true},
    {1012, u"Accrochage sur la grille", true},
    {1014, u"Active les accrochages", true},
    {1015, u"Mode Polaire", true},
    {1016, u"Mode Orthogonal", true},
    {1101, u"Noeud", true},
    {1102, u"Extrémité", true},
    {1103, u"Milieu", true},
    {1104, u"Centre", true},
    {1105, u"Quadrant", true},
    {1106, u"Proche", true},
    {1107, u"Intersection", true},
    {1108, u"Perpendiculaire", true},
    {1109, u"Tangent", true},
    {1110, u"Insertion", true},
    {1111, u"Accrochages", true},
};

// Lower case, without accents or "&", blanks simplified, typographic
// apostrophe read as "'".
QString Folded(const QString& text)
{
    // Form D splits an accented letter into the letter and a combining mark, "é" into "e" and an
    // acute accent, so the loop can drop the mark and keep the letter.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c == u'&')
            continue;
        // A typographic apostrophe from pasted text thus still finds "Fermer l'éditeur de bloc",
        // which the table spells with the plain one.
        out += c == u'\u2019' ? QChar(u'\'') : c.toLower();
    }
    // Trims both ends as well, so " Zoom   Etendu " and "zoom etendu" become the same key. It
    // comes last because dropping "&" may leave blanks side by side.
    return out.simplified();
}

const QHash<QString, int>& FoldedNames()
{
    // Built once, on the first lookup, and shared afterwards. The table is constant, so the hash
    // never needs rebuilding.
    static const QHash<QString, int> names = [] {
        QHash<QString, int> h;
        for (const CommandName& n : kNames) {
            const QString key = Folded(QString::fromUtf16(n.name));
            // Keeps the first row of a folded name: "Copier" stands for both 306 and 302, and 306
            // comes first. A plain insert would replace it with the later one.
            if (!h.contains(key))
                h.insert(key, n.number);
        }
        return h;
    }();
    return names;
}

} // namespace

QString CommandCaption(int number)
{
    // Rows that are only typed names are passed over, and the first caption of a number wins: 8
    // gives "Rasterise", not "Créer une image". The text keeps its "&" and accents, since only
    // lookups are folded.
    for (const CommandName& n : kNames)
        if (n.number == number && n.caption)
            return QString::fromUtf16(n.name);
    return QString();
}

int CommandNumberByName(const QString& typed)
{
    // The typed text must go through the same folding as the keys, so a change to Folded affects
    // both sides together. An exact match is needed: "zoom" alone finds nothing and gives 0.
    return FoldedNames().value(Folded(typed), 0);
}

// A number with several rows, such as 211 with its three, is listed where it first appears. The
// order is therefore that of the table, with 306 before 302.
QVector<int> CommandNumbers()
{
    QVector<int> numbers;
    for (const CommandName& n : kNames)
        if (!numbers.contains(n.number))
            numbers.push_back(n.number);
    return numbers;
}

// Gives the rows as spelled, captions included, without removing repeats: "Copier" appears twice,
// though typing it starts only 306.
QStringList CommandTypedNames()
{
    QStringList names;
    for (const CommandName& n : kNames)
        names.push_back(QString::fromUtf16(n.name));
    return names;
}

bool CommandOnlyLooks(int number)
{
    // 0, the answer for a name that matches no command, counts as looking. Of the clipboard
    // commands only the copy, 302, is here, since cutting (301) and pasting (303) alter the
    // drawing. A new command that changes nothing must be added by hand, or it is treated as a
    // change.
    static const QSet<int> looking{
        0,    7,    8,    120,  122,  123,  124,  125,  126,  128,  129,  302,  317,  401,  402,  403,
        405,  406,  420,  421,  1001, 1003, 1011, 1012, 1014, 1015, 1016, 1101, 1102, 1103, 1104, 1105,
        1106, 1107, 1108, 1109, 1110, 1111};
    return looking.contains(number);
}

} // namespace engine::ui
