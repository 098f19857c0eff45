// CommandNamesTest.cpp: the names typed in the command strip and the numbers
// they start, and every numbered command's caption typed back to its number.
#include "engine/ui/CommandNames.h"

#include <gtest/gtest.h>

using engine::ui::CommandCaption;
using engine::ui::CommandNumberByName;

namespace {

// Looks up command numbers by typed name, and captions by number, without a window. Three tables
// drive the checks: spellings that must or must not match, short and English names, and the
// numbered commands, whose captions are fed back into the lookup. A number of 0 in a row means
// that no command answers. The tests share no state and can run in any order.
struct TypedCase {
    const char* label;
    const char16_t* typed;
    int number;
};

// GoogleTest finds this through argument-dependent lookup and prints the label of a failing row in
// place of the struct's raw bytes. It has to stay in the namespace of TypedCase to be found.
void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.label;
}

class TypedName : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedName, StartsTheExpectedNumber)
{
    EXPECT_EQ(CommandNumberByName(QString::fromUtf16(GetParam().typed)), GetParam().number);
}

// The lookup ignores case, accents, ampersands and extra blanks, and takes either apostrophe: "
// ligne   de construction " is read as "ligne de construction" and gives 203. What is left must
// match a whole name, so "zoom" and "Polyligne x" give 0, and "&" gives 0 because nothing remains.
// Digits are not read as a command number: "205" gives 0 although 205 exists.
const TypedCase kTyped[] = {
    {"CaptionLowerCase", u"ligne de construction", 203},
    {"CaptionAsSpelt", u"Zoom Etendu", 403},
    {"CaptionUpperWithAccentsDropped", u"ZOOM ETENDU", 403},
    {"CaptionWithAccentTypedWithout", u"zoom precedent", 405},
    {"CaptionMixedCase", u"Texte en arc", 213},
    {"UndoCaptionWithAccent", u"Défaure", 304},
    {"UndoCaptionWithoutAccent", u"defaure", 304},
    {"UndoCaptionUpperAccent", u"DÉFAURE", 304},
    {"AmpersandDropped", u"&Point", 201},
    {"CaptionWithoutItsAmpersand", u"imprimer", 7},
    {"ZoomInWithAmpersand", u"Zoom &+", 401},
    {"BlanksAroundAndDoubled", u"  ligne   de construction ", 203},
    {"Apostrophe", u"Fermer l'éditeur de bloc", 317},
    {"TypographicApostrophe", u"fermer l\u2019editeur de bloc", 317},
    {"TwoCaptionsOfOneCommandFirst", u"Rasterise", 8},
    {"TwoCaptionsOfOneCommandSecond", u"créer une image", 8},
    {"MainWindowFenceCaption", u"Sélection par une ligne", 126},
    {"DialogCaption", u"parametres du dessin", 517},
    {"SettingsCaptionWithoutAccent", u"Parametres globaux", 118},
    {"SnapSwitch", u"mode orthogonal", 1016},
    {"SnapMode", u"Extremite", 1102},
    {"AttributeDefinition", u"attribut def", 217},
    {"RoadPlan", u"Road Plan", 242},
    {"SharedCaptionTypesTheBasePointCopy", u"Copier", 306},
    {"ClipboardCopyByItsShortName", u"COPIERPP", 302},
    {"ShortZoomName", u"ze", 403},
    {"EnglishName", u"Offset", 320},
    {"EmptyText", u"", 0},
    {"Blanks", u"   ", 0},
    {"NumbersAreNotNames", u"205", 0},
    {"CaptionWithTrailingWord", u"Polyligne x", 0},
    {"PartOfACaption", u"zoom", 0},
    {"AmpersandAlone", u"&", 0},
};

// The label becomes part of the test name, so it must be unique among the rows and hold nothing
// but letters and digits.
INSTANTIATE_TEST_SUITE_P(CommandNames, TypedName, ::testing::ValuesIn(kTyped),
                         [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.label); });

// The short and English names the strip has always taken.
TEST(CommandNames, EveryShortNameStillStartsItsCommand)
{
    // Several names may lead to one number, as LIGNE and LINE do to 202. Keep these literals plain
    // ASCII: fromLatin1 turns each byte into one character, so an accent in UTF-8 would become
    // two.
    const std::pair<const char*, int> kShort[] = {
        {"DISTANCE", 124}, {"SURFACES", 125}, {"SURFACE", 125}, {"POINT", 201}, {"LIGNE", 202},
        {"LINE", 202}, {"POLYLIGNE", 205}, {"PLINE", 205}, {"POLYGONE", 206}, {"RECTANGLE", 207},
        {"CERCLE", 208}, {"CIRCLE", 208}, {"ARC", 209}, {"ELLIPSE", 210}, {"TEXTE", 211}, {"TEXT", 211},
        {"BLOC", 214}, {"INSERER", 214}, {"HACHURE", 218}, {"CONTOUR FERME", 219}, {"DIMROT", 231},
        {"COTE", 232}, {"DIMALI", 232}, {"DIMORD", 233}, {"DIMRAD", 234}, {"DIMDIA", 235},
        {"DIMANG", 236}, {"LEADER", 237}, {"MARQUE CENTRE", 238}, {"COUPER", 301}, {"COPIERPP", 302},
        {"COLLER", 303}, {"COPIER", 306}, {"COPY", 306}, {"EFFACER", 307}, {"ERASE", 307},
        {"DEPLACER", 308}, {"MOVE", 308}, {"TOURNER", 309}, {"ROTATE", 309}, {"ECHELLE", 310},
        {"SCALE", 310}, {"MIRROIR", 311}, {"MIROIR", 311}, {"MIRROR", 311}, {"DECOMPOSE", 312},
        {"EXPLODE", 312}, {"JOINDRE", 314}, {"JOIN", 314}, {"NETTOIE", 315}, {"ORDONNER", 316},
        {"DECOUPE", 318}, {"TRIM", 318}, {"ETEND", 319}, {"EXTEND", 319}, {"DECALAGE", 320},
        {"OFFSET", 320}, {"ARRET", 321}, {"BREAK", 321}, {"ETIRER", 322}, {"STRETCH", 322},
        {"RACCORD", 323}, {"FILLET", 323}, {"AJOUTE POINT", 332}, {"ZOOM FENETRE", 421}, {"ZF", 421},
        {"REDESSINE", 1003}, {"REGEN", 120}, {"ZOOM ETENDU", 403}, {"ZE", 403}, {"ZOOM PRECEDENT", 405},
        {"ZP", 405}, {"ZOOM +", 401}, {"ZOOM -", 402}, {"LAYER", 501}, {"COULEURS", 503},
        {"ACCROCHAGES", 1111}, {"IMPRIMER", 7}, {"SELECTIONNE TOUT", 128}, {"DEFAIRE", 304},
        {"UNDO", 304}, {"REFAIRE", 305}, {"REDO", 305}, {"FERMER BLOC", 317}, {"CREER BLOC", 508},
        {"BLOCKS", 509}, {"COTATIONS", 512}, {"LIMITES", 515}, {"UNITES", 516},
    };
    for (const auto& [name, number] : kShort) {
        EXPECT_EQ(CommandNumberByName(QString::fromLatin1(name)), number) << name;
        // The lower-case form must give the same number: zf starts 421 just as ZF does.
        EXPECT_EQ(CommandNumberByName(QString::fromLatin1(name).toLower()), number) << name;
    }
}

// Every built-in command number of the program's actions has a caption, and
// typing that caption starts it; 302 shares "Copier" with 306, which wins.
TEST(CommandNames, EveryNumberedCommandIsTypedByItsCaption)
{
    const int kNumbers[] = {
        7, 8, 118, 120, 122, 123, 124, 125, 126, 127, 128, 129, 201, 202, 203, 204, 205, 206, 207, 208,
        209, 210, 211, 212, 213, 214, 215, 217, 218, 219, 220, 231, 232, 233, 234, 235, 236, 237, 238,
        239, 240, 241, 242, 243, 244, 245, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312,
        314, 315, 316, 317, 318, 319, 320, 321, 322, 323, 332, 401, 402, 403, 405, 406, 420, 421, 501,
        502, 503, 505, 507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517, 1001, 1003, 1011, 1012,
        1014, 1015, 1016, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111,
    };
    // A command is covered by being listed above; the loop can't discover numbers by itself.
    for (int n : kNumbers) {
        const QString caption = CommandCaption(n);
        // Ends the test at the first number without a caption, since an empty text looks up as 0
        // and would add a second, misleading failure.
        ASSERT_FALSE(caption.isEmpty()) << n;
        EXPECT_EQ(CommandNumberByName(caption), n == 302 ? 306 : n) << n << " " << caption.toStdString();
    }
    // The caption comes back with its accent, although the lookup also accepts it typed without
    // one.
    EXPECT_EQ(CommandCaption(304), QStringLiteral("Défaure"));
    EXPECT_EQ(CommandCaption(302), QStringLiteral("Copier"));
    // Numbers that have no built-in command give an empty caption, both inside the range of the
    // list (216, 313) and beyond it (30001).
    for (int n : {0, 216, 313, 30001})
        EXPECT_TRUE(CommandCaption(n).isEmpty()) << n;
}

} // namespace
