#pragma once
// EntityIds.h: the engine's type codes of entities and the property numbers
// of entities, vertices, block references, texts, curves, dimensions and the
// other kinds that the entity wrappers read and write. The accessor of each
// number's type is given in the comment (int, bool, real, text, handle).
// Numbers named "..._<number>" are only set or read back by the program; what
// they do is the engine's.
#include <cstdint>

// ---- Type codes (entity int property 3026)
constexpr int32_t LC_ENT_LINE = 101;
constexpr int32_t LC_ENT_POLYLINE = 102;
constexpr int32_t LC_ENT_CIRCLE = 103;
constexpr int32_t LC_ENT_ARC = 104;
constexpr int32_t LC_ENT_BLOCKREF = 105;
constexpr int32_t LC_ENT_POINT = 107;
constexpr int32_t LC_ENT_XLINE = 108;
constexpr int32_t LC_ENT_ELLIPSE = 109;
constexpr int32_t LC_ENT_TEXT = 110;
constexpr int32_t LC_ENT_TEXTWIN = 111;
constexpr int32_t LC_ENT_IMAGEREF = 115;
constexpr int32_t LC_ENT_VIEWPORT = 116;
constexpr int32_t LC_ENT_RECT = 118;
constexpr int32_t LC_ENT_ATTRIB = 120;
constexpr int32_t LC_ENT_ECW = 121;
constexpr int32_t LC_ENT_MTEXT = 122;
constexpr int32_t LC_ENT_ARCTEXT = 123;
constexpr int32_t LC_ENT_HATCH = 124;
constexpr int32_t LC_ENT_BEZIER = 125;
constexpr int32_t LC_ENT_FACE = 126;
constexpr int32_t LC_ENT_MLINE = 127;
constexpr int32_t LC_ENT_DIMROT = 131;
constexpr int32_t LC_ENT_DIMALI = 132;
constexpr int32_t LC_ENT_DIMORD = 133;
constexpr int32_t LC_ENT_DIMRAD = 134;
constexpr int32_t LC_ENT_DIMDIA = 135;
constexpr int32_t LC_ENT_DIMANG = 136;
constexpr int32_t LC_ENT_LEADER = 137;
constexpr int32_t LC_ENT_ROADPLAN = 141;
constexpr int32_t LC_ENT_TIN = 142;
// Codes no entity carries: a polyline or multiline code plus 1000 reads as closed.
constexpr int32_t LC_ENT_CLOSED_OFFSET = 1000;

// ---- Properties of every entity
constexpr int32_t LC_PROP_ENT_INT_3001 = 3001;   // int: record number of point records (shapefile writer)
constexpr int32_t LC_PROP_ENT_USERDATA = 3002;   // int: a key of the reader's attribute record
constexpr int32_t LC_PROP_ENT_COLOR = 3003;      // text: colour text
constexpr int32_t LC_PROP_ENT_FILLCOLOR = 3004;  // text: fill colour text, " " for none
constexpr int32_t LC_PROP_ENT_INT_3009 = 3009;   // int: class colour of filled rings
constexpr int32_t LC_PROP_ENT_INT_3010 = 3010;   // int: written through referenced blocks (greying)
constexpr int32_t LC_PROP_ENT_INT_3011 = 3011;   // int: palette number of the fill of a face ring
constexpr int32_t LC_PROP_ENT_LAYER = 3013;      // handle: layer
constexpr int32_t LC_PROP_ENT_ID = 3016;         // int: entity identifier
constexpr int32_t LC_PROP_ENT_BLOCK = 3017;      // handle: owner block
constexpr int32_t LC_PROP_ENT_DRAWING = 3018;    // handle: owner drawing
constexpr int32_t LC_PROP_ENT_BOOL_3019 = 3019;  // bool: set on surfaces whose fill was rebuilt after a change of coordinates
constexpr int32_t LC_PROP_ENT_INT_3022 = 3022;   // int: 20 on the definitions editor's prototypes
constexpr int32_t LC_PROP_ENT_FLAG_3023 = 3023;  // bool: required to be taken from the engine selection
constexpr int32_t LC_PROP_ENT_FLAG_3024 = 3024;  // bool: taken from a block walk only with 3023
constexpr int32_t LC_PROP_ENT_FLAG_3027 = 3027;  // bool: never taken into a selection set
constexpr int32_t LC_PROP_ENT_VISIBLE = 3030;    // bool: the entity itself shown (its layer's visibility apart)
constexpr int32_t LC_PROP_ENT_LINETYPE_SCALE = 3006; // real: the linetype scale of the entity
constexpr int32_t LC_PROP_ENT_Z = 3035;          // real: elevation

// ---- Points (107)
constexpr int32_t LC_PROP_POINT_X = 3102;
constexpr int32_t LC_PROP_POINT_Y = 3103;
constexpr int32_t LC_PROP_POINT_FLAG_3105 = 3105; // bool
constexpr int32_t LC_PROP_POINT_SIZE = 3106;      // real
constexpr int32_t LC_PROP_POINT_MODE = 3107;      // int
constexpr int32_t LC_PROP_POINT_FLAG_3108 = 3108; // bool

// ---- Lines (101) and construction lines (108)
constexpr int32_t LC_PROP_LINE_X0 = 3121;
constexpr int32_t LC_PROP_LINE_Y0 = 3122;
constexpr int32_t LC_PROP_LINE_Z0 = 3123;
constexpr int32_t LC_PROP_LINE_X1 = 3124;
constexpr int32_t LC_PROP_LINE_Y1 = 3125;
constexpr int32_t LC_PROP_LINE_Z1 = 3126;
constexpr int32_t LC_PROP_LINE_LENGTH = 3131;
constexpr int32_t LC_PROP_XLINE_X = 3141;
constexpr int32_t LC_PROP_XLINE_Y = 3142;
constexpr int32_t LC_PROP_XLINE_ANGLE = 3144;
constexpr int32_t LC_PROP_XLINE_DX = 3145;
constexpr int32_t LC_PROP_XLINE_DY = 3146;
constexpr int32_t LC_PROP_XLINE_FLAG_3147 = 3147; // bool

// ---- Circles (103), arcs (104), ellipses (109)
constexpr int32_t LC_PROP_CIRCLE_X = 3201;
constexpr int32_t LC_PROP_CIRCLE_Y = 3202;
constexpr int32_t LC_PROP_CIRCLE_RADIUS = 3204;
constexpr int32_t LC_PROP_CIRCLE_AREA = 3207;
constexpr int32_t LC_PROP_ARC_X = 3231;
constexpr int32_t LC_PROP_ARC_Y = 3232;
constexpr int32_t LC_PROP_ARC_RADIUS = 3234;
constexpr int32_t LC_PROP_ARC_SWEEP = 3236;       // signed included angle, radians
constexpr int32_t LC_PROP_ARC_X0 = 3238;          // start point
constexpr int32_t LC_PROP_ARC_Y0 = 3239;
constexpr int32_t LC_PROP_ARC_X1 = 3241;          // end point
constexpr int32_t LC_PROP_ARC_Y1 = 3242;
constexpr int32_t LC_PROP_ARC_LENGTH = 3244;
constexpr int32_t LC_PROP_ARC_CHORD = 3245;
constexpr int32_t LC_PROP_ARC_AREA = 3246;
constexpr int32_t LC_PROP_ARC_FLAG_3248 = 3248;   // bool
constexpr int32_t LC_PROP_ARC_FLAG_3249 = 3249;   // bool
constexpr int32_t LC_PROP_ARC_FLAG_3250 = 3250;   // bool
constexpr int32_t LC_PROP_ELLIPSE_X = 3261;
constexpr int32_t LC_PROP_ELLIPSE_Y = 3262;
constexpr int32_t LC_PROP_ELLIPSE_SIZE_3264 = 3264;
constexpr int32_t LC_PROP_ELLIPSE_SIZE_3265 = 3265;
constexpr int32_t LC_PROP_ELLIPSE_X1 = 3271;      // point 1
constexpr int32_t LC_PROP_ELLIPSE_Y1 = 3272;
constexpr int32_t LC_PROP_ELLIPSE_X2 = 3273;      // point 2
constexpr int32_t LC_PROP_ELLIPSE_Y2 = 3274;
constexpr int32_t LC_PROP_ELLIPSE_VALUE_3276 = 3276;
constexpr int32_t LC_PROP_ELLIPSE_AREA = 3277;

// ---- Polylines (102) and their vertices
constexpr int32_t LC_PROP_PLINE_COUNT = 3302;     // int: vertex count
constexpr int32_t LC_PROP_PLINE_PATHS = 3303;     // int: number of paths
constexpr int32_t LC_PROP_PLINE_REAL_3305 = 3305; // real
constexpr int32_t LC_PROP_PLINE_LENGTH = 3308;
constexpr int32_t LC_PROP_PLINE_AREA = 3309;
constexpr int32_t LC_PROP_PLINE_CLOSED = 3310;    // bool
constexpr int32_t LC_PROP_PLINE_FLAG_3311 = 3311; // bool
constexpr int32_t LC_PROP_PLINE_FILLED = 3312;    // bool
constexpr int32_t LC_PROP_PLINE_DIRECTION = 3317; // bool: direction of travel
constexpr int32_t LC_PROP_VER_X = 5001;
constexpr int32_t LC_PROP_VER_Y = 5002;
constexpr int32_t LC_PROP_VER_Z = 5003;
constexpr int32_t LC_PROP_VER_BREAK = 5005;       // bool: the path ends at this vertex
constexpr int32_t LC_PROP_VER_REAL_5011 = 5011;   // real
constexpr int32_t LC_PROP_VER_BULGE = 5021;       // real: bulge of the segment leaving the vertex

// ---- Multilines (127)
constexpr int32_t LC_PROP_MLINE_COUNT = 3354;     // int
constexpr int32_t LC_PROP_MLINE_CLOSED = 3355;    // bool

// ---- Rectangles (118)
constexpr int32_t LC_PROP_RECT_X = 3371;          // centre
constexpr int32_t LC_PROP_RECT_Y = 3372;
constexpr int32_t LC_PROP_RECT_WIDTH = 3374;
constexpr int32_t LC_PROP_RECT_HEIGHT = 3375;
constexpr int32_t LC_PROP_RECT_ANGLE = 3376;
constexpr int32_t LC_PROP_RECT_LENGTH = 3381;
constexpr int32_t LC_PROP_RECT_AREA = 3382;

// ---- Texts (110), Windows-font texts (111), multi-line texts (122)
constexpr int32_t LC_PROP_TEXT_STYLE = 3401;      // handle
constexpr int32_t LC_PROP_TEXT_STRING = 3402;     // text
constexpr int32_t LC_PROP_TEXT_ALIGN = 3405;      // int
constexpr int32_t LC_PROP_TEXT_X = 3406;
constexpr int32_t LC_PROP_TEXT_Y = 3407;
constexpr int32_t LC_PROP_TEXT_HEIGHT = 3411;
constexpr int32_t LC_PROP_TEXT_WIDTH_FACTOR = 3412;
constexpr int32_t LC_PROP_TEXT_ANGLE = 3413;
constexpr int32_t LC_PROP_TEXT_WIDTH = 3416;
constexpr int32_t LC_PROP_TEXT_BOX_X = 3417;      // reference point of the text box
constexpr int32_t LC_PROP_TEXT_BOX_Y = 3418;
constexpr int32_t LC_PROP_TEXT_X2 = 3419;         // second point
constexpr int32_t LC_PROP_TEXT_Y2 = 3420;
constexpr int32_t LC_PROP_WTEXT_STYLE = 3431;     // handle
constexpr int32_t LC_PROP_WTEXT_X = 3436;
constexpr int32_t LC_PROP_WTEXT_Y = 3437;
constexpr int32_t LC_PROP_WTEXT_HEIGHT = 3438;
constexpr int32_t LC_PROP_WTEXT_SCALE = 3442;
constexpr int32_t LC_PROP_WTEXT_ANGLE = 3443;
constexpr int32_t LC_PROP_MTEXT_STYLE = 3451;     // handle
constexpr int32_t LC_PROP_MTEXT_X = 3455;         // lower-left corner of the outline
constexpr int32_t LC_PROP_MTEXT_Y = 3456;
constexpr int32_t LC_PROP_MTEXT_HEIGHT = 3458;
constexpr int32_t LC_PROP_MTEXT_SCALE = 3459;
constexpr int32_t LC_PROP_MTEXT_ANGLE = 3460;
constexpr int32_t LC_PROP_MTEXT_WIDTH = 3462;

// ---- Arc texts (123)
constexpr int32_t LC_PROP_ARCTEXT_STYLE = 3481;   // handle
constexpr int32_t LC_PROP_ARCTEXT_X = 3485;
constexpr int32_t LC_PROP_ARCTEXT_Y = 3486;

// ---- Attributes (120) and block references (105)
constexpr int32_t LC_PROP_ATT_STYLE = 3502;       // handle; read as text, the text the engine shows
constexpr int32_t LC_PROP_ATT_TEXT_3503 = 3503;   // text
constexpr int32_t LC_PROP_ATT_TEXT_3504 = 3504;   // text
constexpr int32_t LC_PROP_ATT_VALUE = 3505;       // text
constexpr int32_t LC_PROP_ATT_X = 3506;
constexpr int32_t LC_PROP_ATT_Y = 3507;
constexpr int32_t LC_PROP_ATT_HEIGHT = 3508;
constexpr int32_t LC_PROP_ATT_ANGLE = 3509;
constexpr int32_t LC_PROP_ATT_WIDTH_FACTOR = 3512;
constexpr int32_t LC_PROP_BLKREF_BLOCK = 3531;    // handle: the block shown
constexpr int32_t LC_PROP_BLKREF_X = 3532;
constexpr int32_t LC_PROP_BLKREF_Y = 3533;
constexpr int32_t LC_PROP_BLKREF_SIZE_3536 = 3536;
constexpr int32_t LC_PROP_BLKREF_SIZE_3537 = 3537;
constexpr int32_t LC_PROP_BLKREF_ANGLE = 3540;

// ---- Image references (115), ECW images (121)
constexpr int32_t LC_PROP_IMAGEREF_X0 = 3552;
constexpr int32_t LC_PROP_IMAGEREF_Y0 = 3553;
constexpr int32_t LC_PROP_IMAGEREF_X1 = 3554;
constexpr int32_t LC_PROP_IMAGEREF_Y1 = 3555;
constexpr int32_t LC_PROP_ECW_X0 = 3603;
constexpr int32_t LC_PROP_ECW_Y0 = 3604;
constexpr int32_t LC_PROP_ECW_X1 = 3605;
constexpr int32_t LC_PROP_ECW_Y1 = 3606;

// ---- Hatches (124)
constexpr int32_t LC_PROP_HATCH_PATTERN = 3631;   // text
constexpr int32_t LC_PROP_HATCH_FILE = 3632;      // text
constexpr int32_t LC_PROP_HATCH_SCALE = 3633;
constexpr int32_t LC_PROP_HATCH_ANGLE = 3634;

// ---- Bezier curves (125), road plans (141)
constexpr int32_t LC_PROP_BEZIER_X0 = 3741;
constexpr int32_t LC_PROP_BEZIER_Y0 = 3742;
constexpr int32_t LC_PROP_BEZIER_X1 = 3744;
constexpr int32_t LC_PROP_BEZIER_Y1 = 3745;
constexpr int32_t LC_PROP_BEZIER_X2 = 3747;
constexpr int32_t LC_PROP_BEZIER_Y2 = 3748;
constexpr int32_t LC_PROP_ROADPLAN_LENGTH = 3771;

// ---- Triangulations (142) and their points
constexpr int32_t LC_PROP_TIN_COUNT = 3841;       // int
constexpr int32_t LC_PROP_TINPOINT_X = 5052;      // int access
constexpr int32_t LC_PROP_TINPOINT_Y = 5053;
constexpr int32_t LC_PROP_TINPOINT_Z = 5054;

// ---- Faces (126): corner k (1 to 4) has x = 3921 + 3(k - 1), then y and z
constexpr int32_t LC_PROP_FACE_X1 = 3921;
constexpr int32_t LC_PROP_FACE_FLAG1 = 3933;      // bool: flags of corners 1 to 4 (3933 to 3936)

// ---- Dimensions (131 to 136)
constexpr int32_t LC_PROP_DIMANG_FLAG_4011 = 4011; // bool: points 1 to 3 are 4013 to 4018
constexpr int32_t LC_PROP_DIMANG_FLAG_4012 = 4012; // bool: points 1 to 4 are 4021 to 4028
constexpr int32_t LC_PROP_DIMROT_ANGLE = 4121;

// ---- Leaders (137)
constexpr int32_t LC_PROP_LEADER_STYLE = 4502;    // handle
constexpr int32_t LC_PROP_LEADER_X0 = 4505;
constexpr int32_t LC_PROP_LEADER_Y0 = 4506;
constexpr int32_t LC_PROP_LEADER_X1 = 4507;
constexpr int32_t LC_PROP_LEADER_Y1 = 4508;
constexpr int32_t LC_PROP_LEADER_VALUE_4509 = 4509;
constexpr int32_t LC_PROP_LEADER_VALUE_4511 = 4511;
