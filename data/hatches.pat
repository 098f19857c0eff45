; hatches.pat: hatch patterns of the drawing engine (PAT format, UTF-8).
; "*NAME, description" opens a pattern; each following line is one family of
; parallel lines: angle (degrees), x and y of a line's origin, offset along
; the line and across it to the next line, then the dashes (> 0 drawn,
; < 0 gap, 0 dot). Units are drawing units at hatch scale 1.
; "SOLID" is a solid fill and needs no lines.
*HACHURE45, Hachures à 45 degrés
45, 0,0, 0,0.125
*HACHURE135, Hachures à 135 degrés
135, 0,0, 0,0.125
*HORIZONTAL, Hachures horizontales
0, 0,0, 0,0.125
*VERTICAL, Hachures verticales
90, 0,0, 0,0.125
*CROISE, Hachures croisées à 45 degrés
45, 0,0, 0,0.125
135, 0,0, 0,0.125
*QUADRILLAGE, Quadrillage
0, 0,0, 0,0.25
90, 0,0, 0,0.25
*TIRETS, Tirets horizontaux décalés
0, 0,0, 0.125,0.125, 0.25,-0.125
*POINTS, Semis de points
0, 0,0, 0.125,0.125, 0,-0.125
*BRIQUES, Appareil de briques
0, 0,0, 0,0.25
90, 0,0, 0.25,0.25, 0.25,-0.25
*EAU, Surface en eau
0, 0,0, 0.25,0.2, 0.5,-0.25
0, 0.125,0.1, 0.25,0.2, 0.25,-0.5
*CULTURE, Terres cultivées
0, 0,0, 0.5,0.5, 0.375,-0.125
90, 0.4375,-0.0625, 0.5,0.5, 0.125,-0.375
*BOIS, Bois et forêts
45, 0,0, 0,0.35355339, 0.25,-0.25
135, 0.17677670,0.17677670, 0,0.35355339, 0.25,-0.25
