#pragma once
// EngineIds.h: the numbers by which the program addresses the CAD engine:
// kinds of table objects, property numbers of the engine-wide settings
// (handle 0), of drawings, engine windows, commands, views and table objects,
// the window commands run with lcWndExeCommand and the event numbers under
// which windows register their event handlers.
//
// Each property is read and written with the accessor of its type, given in
// the comment (int, bool, real, text, handle). Numbers named "..._<number>"
// are only set or read back by the program; what they do is the engine's.
#include <cstdint>

// ---- Kinds of table objects (lcDrwGetFirstObject, lcDrwGetObjectByName, ...)
// lcGetErrorCode: nothing worth a message (the user cancelled), and a change
// refused because the drawing is held for a run (the refusal box told it).
constexpr int32_t LC_ERROR_SILENT = 1;
constexpr int32_t LC_ERROR_BUSY = 9;
// lcDrwSetBusy: no run, a run under way, the user's turn inside it.
constexpr int32_t LC_BUSY_NONE = 0;
constexpr int32_t LC_BUSY_RUN = 1;
constexpr int32_t LC_BUSY_ALL = 2;

constexpr int32_t LC_OBJ_LAYER = 1;     // current object: drawing property 511
constexpr int32_t LC_OBJ_LINETYPE = 2;  // current object: drawing property 512
constexpr int32_t LC_OBJ_TEXTSTYLE = 3; // current object: drawing property 514
constexpr int32_t LC_OBJ_BLOCK = 5;     // the first block of a drawing is its model space
constexpr int32_t LC_OBJ_IMAGE = 6;
constexpr int32_t LC_OBJ_VIEW = 7;      // a window's view: 302; a drawing's current view: 517

// ---- Engine-wide settings (on handle 0)
constexpr int32_t LC_PROP_G_PROGRAM_FOLDER = 11; // text: the program folder with its trailing separator
constexpr int32_t LC_PROP_G_HATCH_FILE = 20;     // text: program folder + "hatches.pat"
constexpr int32_t LC_PROP_G_LINETYPE_FILE = 21;  // text: program folder + "topo.lin"
constexpr int32_t LC_PROP_G_SWITCH_23 = 23;      // bool: true; false while the definitions editor saves
constexpr int32_t LC_PROP_G_VALUE_31 = 31;       // int: 0 when the selection command finishes
constexpr int32_t LC_PROP_G_SWITCH_34 = 34;      // bool: true when the segment command starts
constexpr int32_t LC_PROP_G_SWITCH_42 = 42;      // bool: true at each new drawing of the main window
constexpr int32_t LC_PROP_G_SWITCH_61 = 61;      // bool: false at the same moments as 42
constexpr int32_t LC_PROP_G_SWITCH_65 = 65;      // bool: false at the same moments as 42
constexpr int32_t LC_PROP_G_SWITCH_72 = 72;      // bool: true at start-up
constexpr int32_t LC_PROP_G_SWITCH_73 = 73;      // bool: true at start-up
constexpr int32_t LC_PROP_G_SWITCH_74 = 74;      // bool: true at start-up
constexpr int32_t LC_PROP_G_SWITCH_85 = 85;      // bool: true at start-up
constexpr int32_t LC_PROP_G_SWITCH_111 = 111;    // bool: false when a selection set is filled from a block
constexpr int32_t LC_PROP_G_VALUE_429 = 429;     // int: 0 during a DXF or DWG export, then restored
constexpr int32_t LC_PROP_G_LAYER_531 = 531;     // handle: a layer, read by the DXF export

// ---- Drawing properties
constexpr int32_t LC_PROP_DRW_FILENAME = 402;    // text: " " when the drawing has none
constexpr int32_t LC_PROP_DRW_SKIPPED = 403;     // text (read only): what the last file read left out, per
                                                 // DXF type ("Entités non lues : SPLINE 3, ACAD_TABLE 1"),
                                                 // empty when nothing
constexpr int32_t LC_PROP_DRW_COLOR_414 = 414;   // int: 16777215 on every new drawing of a document
constexpr int32_t LC_PROP_DRW_COLOR_416 = 416;   // int: 0 on every new drawing; read by the layer window
constexpr int32_t LC_PROP_DRW_COLOR_418 = 418;   // int: 255 on every new drawing
constexpr int32_t LC_PROP_DRW_VALUE_429 = 429;   // int: 35 on the main window's new drawings, 0 on references
constexpr int32_t LC_PROP_DRW_REAL_430 = 430;    // real: 2.0 on the main window's new drawings
constexpr int32_t LC_PROP_DRW_NAME = 501;        // text: the drawing's name (cDrw::GetName, SetName)
constexpr int32_t LC_PROP_DRW_LAYER = 511;       // handle: current layer
constexpr int32_t LC_PROP_DRW_LINETYPE = 512;    // handle: current linetype
constexpr int32_t LC_PROP_DRW_TEXTSTYLE = 514;   // handle: current text style
constexpr int32_t LC_PROP_DRW_VIEW = 517;        // handle: current view
constexpr int32_t LC_PROP_DRW_BLOCK_518 = 518;   // handle: the block whose entities a reference takes
constexpr int32_t LC_PROP_DRW_LAYER_531 = 531;   // handle: layer made current by the definitions editor
constexpr int32_t LC_PROP_DRW_BLOCK_539 = 539;   // handle: block walked by the definitions editor

// Values written on every new drawing of a document.
constexpr int32_t LC_NEW_DRW_COLOR_414 = 16777215;
constexpr int32_t LC_NEW_DRW_COLOR_416 = 0;
constexpr int32_t LC_NEW_DRW_COLOR_418 = 255;

// ---- Engine window properties
constexpr int32_t LC_PROP_WND_VIEW = 302;           // handle: the view the window shows
constexpr int32_t LC_PROP_WND_BLOCK = 303;          // handle: the block the window shows
constexpr int32_t LC_PROP_WND_HANDLE_308 = 308;     // handle: read by the selection command
constexpr int32_t LC_PROP_WND_NAME = 310;           // text: "DESSIN" when the window is created
constexpr int32_t LC_PROP_WND_PIXEL_SCALE = 324;    // real: scale of texts drawn in window pixels
constexpr int32_t LC_PROP_WND_PICK_TOLERANCE = 325; // real: tolerance given to lcPlineGetSeg

// ---- Properties of the program's registered commands
constexpr int32_t LC_PROP_CMD_WINDOW = 5104; // handle: engine window in which the command runs
constexpr int32_t LC_PROP_CMD_BLOCK = 5107;  // handle: block in which the command works
constexpr int32_t LC_PROP_CMD_VIEW = 5108;   // handle: view that the selection command searches
constexpr int32_t LC_PROP_CMD_REAL_5109 = 5109;
constexpr int32_t LC_PROP_CMD_REAL_5110 = 5110;
constexpr int32_t LC_PROP_CMD_INT_5117 = 5117;
constexpr int32_t LC_PROP_CMD_INT_5120 = 5120;
constexpr int32_t LC_PROP_CMD_INT_5121 = 5121;
constexpr int32_t LC_PROP_CMD_INT_5129 = 5129;
constexpr int32_t LC_PROP_CMD_REAL_5130 = 5130; // 5130 to 5136: reals
constexpr int32_t LC_PROP_CMD_REAL_5136 = 5136;
constexpr int32_t LC_PROP_CMD_HANDLE_5140 = 5140;
constexpr int32_t LC_PROP_CMD_HANDLE_5141 = 5141;
constexpr int32_t LC_PROP_CMD_HANDLE_5142 = 5142;
constexpr int32_t LC_PROP_CMD_ONLY_LOOKS = 5150; // bool: starts in a drawing held for a run

// ---- View properties
constexpr int32_t LC_PROP_VIEW_HANDLE_1355 = 1355;  // handle: read by the definitions editor
constexpr int32_t LC_PROP_VIEW_XMIN = 1361;         // real: extents of the view
constexpr int32_t LC_PROP_VIEW_YMIN = 1362;
constexpr int32_t LC_PROP_VIEW_XMAX = 1363;
constexpr int32_t LC_PROP_VIEW_YMAX = 1364;
constexpr int32_t LC_PROP_VIEW_PICK_HALF_SIZE = 1374; // real: half-size of the selection search box
constexpr int32_t LC_PROP_VIEW_GRID = 1381;         // bool: "Grille active"; false on new drawings
constexpr int32_t LC_PROP_VIEW_GRID_SNAP = 1382;    // bool: "Accrochage sur la grille"
constexpr int32_t LC_PROP_VIEW_OSNAP = 1383;        // bool: "Active les accrochages"
constexpr int32_t LC_PROP_VIEW_OSNAP_MODES = 1384;  // int: mask of LC_OSNAP_* bits
constexpr int32_t LC_PROP_VIEW_POLAR = 1385;        // bool: "Mode Polaire"
constexpr int32_t LC_PROP_VIEW_ORTHO = 1386;        // bool: "Mode Orthogonal"

// Object snap modes, bits of view property 1384.
constexpr int32_t LC_OSNAP_NODE = 1;            // "Noeud"
constexpr int32_t LC_OSNAP_END = 2;             // "Extrémité"
constexpr int32_t LC_OSNAP_MIDDLE = 4;          // "Milieu"
constexpr int32_t LC_OSNAP_CENTER = 8;          // "Centre"
constexpr int32_t LC_OSNAP_NEAREST = 16;        // "Proche"
constexpr int32_t LC_OSNAP_INTERSECTION = 32;   // "Intersection"
constexpr int32_t LC_OSNAP_PERPENDICULAR = 64;  // "Perpendiculaire"
constexpr int32_t LC_OSNAP_TANGENT = 128;       // "Tangent"
constexpr int32_t LC_OSNAP_QUADRANT = 256;      // "Quadrant"
constexpr int32_t LC_OSNAP_INSERTION = 512;     // "Insertion"

// ---- Properties of every table object (layer, linetype, text style, block, image, view)
constexpr int32_t LC_PROP_TABLE_ID = 1001;          // int: id within the kind (lcDrwGetObjectByID)
constexpr int32_t LC_PROP_TABLE_NAME = 1002;        // text: "<erreur Nom>" written for an empty name
constexpr int32_t LC_PROP_TABLE_DESCRIPTION = 1003; // text: " " written for an empty description
constexpr int32_t LC_PROP_TABLE_DRAWING = 1004;     // handle: the drawing that owns the object
constexpr int32_t LC_PROP_TABLE_DATA = 1015;        // text: data string (cXData); "COL" on layers
constexpr int32_t LC_PROP_TABLE_CATEGORY = 1016;    // int: LC_LAYER_CATEGORY_* on layers
constexpr int32_t LC_PROP_TABLE_PARENT_ID = 1017;   // int: parent in the layer tree
constexpr int32_t LC_PROP_TABLE_SAVED_VISIBILITY = 1018; // int: visibility kept by "Isole"
constexpr int32_t LC_PROP_TABLE_COLOR_COPY = 1019;  // int: copy of the layer's colour value 1128
constexpr int32_t LC_PROP_TABLE_VALUE_1020 = 1020;  // int: 0 after each regeneration; read by the layer window

// Layer categories (table property 1016) and parents (1017).
constexpr int32_t LC_LAYER_CATEGORY_PLAIN = 0;
constexpr int32_t LC_LAYER_CATEGORY_CLASS = 1004;     // layers of object classes
constexpr int32_t LC_LAYER_CATEGORY_CLASS_FIRST = 1002; // the layer window treats 1002 to 1005 as class layers
constexpr int32_t LC_LAYER_CATEGORY_CLASS_LAST = 1005;
constexpr int32_t LC_LAYER_CATEGORY_REFERENCE = 7;    // an external reference's own layer
constexpr int32_t LC_LAYER_CATEGORY_GROUP = -1;       // group layer of the layer window
constexpr int32_t LC_LAYER_PARENT_CLASS = -2;         // parent of the layers of object classes
constexpr int32_t LC_LAYER_PARENT_GROUP = -1;         // parent of a group layer

// Texts the program writes in place of empty ones.
inline constexpr const char* LC_EMPTY_NAME_TEXT = "<erreur Nom>";
inline constexpr const char* LC_EMPTY_TEXT = " ";

// ---- Layer properties
constexpr int32_t LC_PROP_LAYER_COLOR_TEXT = 1125;  // text: "r,g,b" or an engine colour text; " " when empty
constexpr int32_t LC_PROP_LAYER_COLOR_1126 = 1126;  // text: the source layer's 1125 when a layer is copied
constexpr int32_t LC_PROP_LAYER_COLOR_NUMBER = 1127; // int: colour number
constexpr int32_t LC_PROP_LAYER_COLOR_VALUE = 1128; // int: packed red, green, blue
constexpr int32_t LC_PROP_LAYER_FILL_COLOR = 1129;  // int: surface fill colour value
constexpr int32_t LC_PROP_LAYER_LINETYPE = 1131;    // handle: linetype (its name when read as text)
constexpr int32_t LC_PROP_LAYER_LINE_WIDTH = 1132;  // int: the width given to lcDrwAddLayer
constexpr int32_t LC_PROP_LAYER_LOCKED = 1133;      // bool
constexpr int32_t LC_PROP_LAYER_PRINTABLE = 1134;   // bool
constexpr int32_t LC_PROP_LAYER_VISIBLE = 1135;     // bool

// ---- Text-style properties (only copied from one style to another)
constexpr int32_t LC_PROP_TEXTSTYLE_FONT = 1175;    // text: font name
constexpr int32_t LC_PROP_TEXTSTYLE_REAL_1177 = 1177; // 1177 to 1180: reals
constexpr int32_t LC_PROP_TEXTSTYLE_REAL_1178 = 1178;
constexpr int32_t LC_PROP_TEXTSTYLE_REAL_1179 = 1179;
constexpr int32_t LC_PROP_TEXTSTYLE_REAL_1180 = 1180;
constexpr int32_t LC_PROP_TEXTSTYLE_INT_1181 = 1181;
constexpr int32_t LC_PROP_TEXTSTYLE_BOOL_1182 = 1182;
constexpr int32_t LC_PROP_TEXTSTYLE_BOOL_1183 = 1183;
constexpr int32_t LC_PROP_TEXTSTYLE_REAL_1184 = 1184;
constexpr int32_t LC_PROP_TEXTSTYLE_REAL_1185 = 1185;

// ---- Block properties
constexpr int32_t LC_PROP_BLOCK_ENTITY_COUNT = 1319; // int: number of entities of the block

// ---- Entity properties used by the data string and the event hub
constexpr int32_t LC_PROP_ENT_TYPE = 3026; // int: engine type code (1 on a layer)
constexpr int32_t LC_PROP_ENT_DATA = 3033; // text: data string (cXData)

// ---- Window commands (lcWndExeCommand; parameter 0 unless stated)
constexpr int32_t LC_CMD_NONE = 0;              // the actions that carry no number
constexpr int32_t LC_CMD_PRINT = 7;             // "&Imprimer"
constexpr int32_t LC_CMD_RASTERIZE = 8;         // "Rasterise", "Créer une image"
constexpr int32_t LC_CMD_GLOBAL_SETTINGS = 118; // "Parametres globaux"
constexpr int32_t LC_CMD_REGEN = 120;           // "Regénération"
constexpr int32_t LC_CMD_SELECT_OPTIONS = 122;  // "Options de sélection"
constexpr int32_t LC_CMD_QUICK_SELECT = 123;    // "Sélection rapide"
constexpr int32_t LC_CMD_DISTANCE = 124;        // "Distance"
constexpr int32_t LC_CMD_AREA = 125;            // "Surfaces"
constexpr int32_t LC_CMD_SELECT_POLYGON = 126;  // "Selection par polygone"
constexpr int32_t LC_CMD_CURRENT_LAYER = 127;   // "Layer courant"
constexpr int32_t LC_CMD_SELECT_ALL = 128;      // "Sélectionne Tout"
constexpr int32_t LC_CMD_UNSELECT = 129;        // "Supprime la sélection"
constexpr int32_t LC_CMD_POINT = 201;           // "&Point"
constexpr int32_t LC_CMD_LINE = 202;            // "Ligne"
constexpr int32_t LC_CMD_XLINE = 203;           // "Ligne de construction"
constexpr int32_t LC_CMD_RAY = 204;             // "Rayon de construction"
constexpr int32_t LC_CMD_POLYLINE = 205;        // "Polyligne"
constexpr int32_t LC_CMD_POLYGON = 206;         // "Polygone régulier"
constexpr int32_t LC_CMD_RECT = 207;            // "Rectangle"
constexpr int32_t LC_CMD_CIRCLE = 208;          // "Cercle"
constexpr int32_t LC_CMD_ARC = 209;             // "Arc"
constexpr int32_t LC_CMD_ELLIPSE = 210;         // "Ellipse"
constexpr int32_t LC_CMD_TEXT = 211;            // "Texte normal"
constexpr int32_t LC_CMD_MTEXT = 212;           // "Texte multiligne"
constexpr int32_t LC_CMD_ARCTEXT = 213;         // "Texte en Arc"
constexpr int32_t LC_CMD_INSERT_BLOCK = 214;    // "Insérer un bloc"
constexpr int32_t LC_CMD_VIEWPORT = 215;        // "ViewPort"
constexpr int32_t LC_CMD_ATTDEF = 217;          // "Attribut Def"
constexpr int32_t LC_CMD_HATCH = 218;           // "Hachure"
constexpr int32_t LC_CMD_BOUNDARY = 219;        // "Contour fermé"
constexpr int32_t LC_CMD_TEXTWIN = 220;         // "Text Windows"
constexpr int32_t LC_CMD_DIM_ROT = 231;         // "Dim Rot"
constexpr int32_t LC_CMD_DIM_ALIGNED = 232;     // "Dim Aligne"
constexpr int32_t LC_CMD_DIM_ORD = 233;         // "Dim Ord"
constexpr int32_t LC_CMD_DIM_RAD = 234;         // "Dim Rad"
constexpr int32_t LC_CMD_DIM_DIA = 235;         // "Dim Diam"
constexpr int32_t LC_CMD_DIM_ANG = 236;         // "Dim Angle"
constexpr int32_t LC_CMD_LEADER = 237;          // "Leader"
constexpr int32_t LC_CMD_CENTER_MARK = 238;     // "Marque centre"
constexpr int32_t LC_CMD_ECW = 239;             // "ECW"
constexpr int32_t LC_CMD_MLINE = 240;           // "Multiligne"
constexpr int32_t LC_CMD_SPLINE = 241;          // "Spline"
constexpr int32_t LC_CMD_ROAD_PLAN = 242;       // "Road Plan"
constexpr int32_t LC_CMD_BEZIER = 243;          // "Bezier"
constexpr int32_t LC_CMD_TIN = 244;             // "Triangulation"
constexpr int32_t LC_CMD_FACE = 245;            // "Face"
constexpr int32_t LC_CMD_CUT = 301;             // "Couper"
constexpr int32_t LC_CMD_COPY = 302;            // "Copier"
constexpr int32_t LC_CMD_PASTE = 303;           // "Coller"
constexpr int32_t LC_CMD_UNDO = 304;            // "Défaure"
constexpr int32_t LC_CMD_REDO = 305;            // "Refaire"
constexpr int32_t LC_CMD_COPY_ENTITIES = 306;   // "Copier"
constexpr int32_t LC_CMD_ERASE = 307;           // "Effacer"
constexpr int32_t LC_CMD_MOVE = 308;            // "Déplacer"
constexpr int32_t LC_CMD_ROTATE = 309;          // "Tourner"
constexpr int32_t LC_CMD_SCALE = 310;           // "Echelle"
constexpr int32_t LC_CMD_MIRROR = 311;          // "Mirroir"
constexpr int32_t LC_CMD_EXPLODE = 312;         // "Décompose"
constexpr int32_t LC_CMD_JOIN = 314;            // "Joindre"
constexpr int32_t LC_CMD_CLEAN = 315;           // "Nettoie"
constexpr int32_t LC_CMD_ORDER = 316;           // "Ordonner"
constexpr int32_t LC_CMD_CLOSE_BLOCK_EDITOR = 317; // "Fermer l'éditeur de bloc"
constexpr int32_t LC_CMD_TRIM = 318;            // "Découpe"
constexpr int32_t LC_CMD_EXTEND = 319;          // "Etend"
constexpr int32_t LC_CMD_OFFSET = 320;          // "Décalage"
constexpr int32_t LC_CMD_BREAK = 321;           // "Arret"
constexpr int32_t LC_CMD_STRETCH = 322;         // "Etirer"
constexpr int32_t LC_CMD_FILLET = 323;          // "Raccord"
constexpr int32_t LC_CMD_ADD_VERTEX = 332;      // "Ajoute point"
constexpr int32_t LC_CMD_ZOOM_401 = 401;        // zoom step: the main window's "Zoom &+"
constexpr int32_t LC_CMD_ZOOM_402 = 402;        // zoom step: the main window's "Zoom &-"
constexpr int32_t LC_CMD_ZOOM_EXTENTS = 403;    // "Zoom Etendu"
constexpr int32_t LC_CMD_ZOOM_PREVIOUS = 405;   // "Zoom précédent"
constexpr int32_t LC_CMD_ZOOM_SELECTION = 406;  // "Zoom sur Sélection"
constexpr int32_t LC_CMD_ZOOM_REALTIME = 420;   // "Zoom temps réel"
constexpr int32_t LC_CMD_ZOOM_WINDOW = 421;     // "Zoom Fenetre"
constexpr int32_t LC_CMD_LAYERS = 501;          // "Layer"
constexpr int32_t LC_CMD_LAYERS_UNFILTERED = 502; // "Layer sans filtre"
constexpr int32_t LC_CMD_COLORS = 503;          // "Couleurs"
constexpr int32_t LC_CMD_LINETYPES = 505;       // "Type de ligne"
constexpr int32_t LC_CMD_TEXT_STYLES = 507;     // "Style de textes"
constexpr int32_t LC_CMD_CREATE_BLOCK = 508;    // "Créer Blocks"
constexpr int32_t LC_CMD_BLOCKS = 509;          // "Blocks"
constexpr int32_t LC_CMD_IMAGES = 510;          // "Image manager"
constexpr int32_t LC_CMD_POINT_STYLE = 511;     // "Style de points"
constexpr int32_t LC_CMD_DIM_STYLES = 512;      // "Cotations"
constexpr int32_t LC_CMD_MLINE_STYLES = 513;    // "Multilignes"
constexpr int32_t LC_CMD_VIEWS = 514;           // "Gestion des vues"
constexpr int32_t LC_CMD_LIMITS = 515;          // "Limites"
constexpr int32_t LC_CMD_UNITS = 516;           // "Unités"
constexpr int32_t LC_CMD_DRAWING_SETTINGS = 517; // "Paramètres du dessin"
constexpr int32_t LC_CMD_HELP = 1001;           // "Aide"
constexpr int32_t LC_CMD_REDRAW = 1003;         // "Redessine"
// Snap and grid switches (parameter: the action's check state, 0 or 1).
constexpr int32_t LC_CMD_GRID = 1011;           // "Grille active"
constexpr int32_t LC_CMD_GRID_SNAP = 1012;      // "Accrochage sur la grille"
constexpr int32_t LC_CMD_OSNAP = 1014;          // "Active les accrochages"
constexpr int32_t LC_CMD_POLAR = 1015;          // "Mode Polaire"
constexpr int32_t LC_CMD_ORTHO = 1016;          // "Mode Orthogonal"
constexpr int32_t LC_CMD_SNAP_NODE = 1101;      // "Noeud"
constexpr int32_t LC_CMD_SNAP_END = 1102;       // "Extrémité"
constexpr int32_t LC_CMD_SNAP_MIDDLE = 1103;    // "Milieu"
constexpr int32_t LC_CMD_SNAP_CENTER = 1104;    // "Centre"
constexpr int32_t LC_CMD_SNAP_QUADRANT = 1105;  // "Quadrant"
constexpr int32_t LC_CMD_SNAP_NEAREST = 1106;   // "Proche"
constexpr int32_t LC_CMD_SNAP_INTERSECTION = 1107; // "Intersection"
constexpr int32_t LC_CMD_SNAP_PERPENDICULAR = 1108; // "Perpendiculaire"
constexpr int32_t LC_CMD_SNAP_TANGENT = 1109;   // "Tangent"
constexpr int32_t LC_CMD_SNAP_INSERTION = 1110; // "Insertion"
constexpr int32_t LC_CMD_SNAPS = 1111;          // "Accrochages"
// The program's own registered commands.
constexpr int32_t LC_CMD_USER_FIRST = 30001;
constexpr int32_t LC_CMD_USER_LAST = 30012;
constexpr int32_t LC_CMD_USER_LINE = 30009;     // started with parameter 0 by the definitions editor
constexpr int32_t LC_CMD_USER_CONTOUR = 30010;  // started with parameter 1 by the definitions editor
// Action numbers above this one are document file operations (number - 60000).
constexpr int32_t LC_FILE_OPERATION_BASE = 60000;

// ---- Event numbers under which handlers are registered and looked up
constexpr int32_t LC_EVENT_MOUSE_MOVE = 1;
constexpr int32_t LC_EVENT_MOUSE_DOWN = 2;
constexpr int32_t LC_EVENT_MOUSE_UP = 3;
constexpr int32_t LC_EVENT_MOUSE_DBLCLK = 4;
constexpr int32_t LC_EVENT_MOUSE_SNAP = 5;
constexpr int32_t LC_EVENT_MOUSE_LEAVE = 6;
constexpr int32_t LC_EVENT_MOUSE_WHEEL = 7;
constexpr int32_t LC_EVENT_KEY_DOWN = 8;
constexpr int32_t LC_EVENT_PAINT = 9;
constexpr int32_t LC_EVENT_ZOOM = 10;
constexpr int32_t LC_EVENT_SELECT_VIEW = 11;
constexpr int32_t LC_EVENT_GET_POINT = 12;
constexpr int32_t LC_EVENT_ADD_ENTITY = 20;
constexpr int32_t LC_EVENT_FIO_PROGRESS = 22;
constexpr int32_t LC_EVENT_SELECTION = 23;
constexpr int32_t LC_EVENT_PROP_CHANGED = 24;
constexpr int32_t LC_EVENT_GRIP_SELECT = 25;
constexpr int32_t LC_EVENT_GRIP_MOVE = 26;
constexpr int32_t LC_EVENT_ENT_ERASE = 27;
constexpr int32_t LC_EVENT_ENT_MOVE = 28;
constexpr int32_t LC_EVENT_ENT_ROTATE = 29;
constexpr int32_t LC_EVENT_ENT_SCALE = 30;
constexpr int32_t LC_EVENT_ENT_MIRROR = 31;
constexpr int32_t LC_EVENT_ENT_PROP = 32;

// Modes of the file-progress event.
constexpr int32_t LC_FIO_LOADING = 0; // value 0: start, other: end
constexpr int32_t LC_FIO_SAVING = 1;  // value 0: start, other: end
constexpr int32_t LC_FIO_MAXIMUM = 2; // value: the progress maximum
constexpr int32_t LC_FIO_POSITION = 3; // value: the progress position
