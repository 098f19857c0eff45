// DataStringTest.cpp: the items of a data string (cXData) and their reading
// and writing on entities and table objects through the engine.
#include "drawing/wrappers/DataString.h"

#include "drawing/binding/EngineBinding.h"
#include "platform/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

// Test texts write the separator U+00FF as "ÿ" and the column mark as "ú".
QString T(const char* utf8)
{
    // In UTF-8 the separator takes two bytes, which fromUtf8 turns into the single character
    // U+00FF. Read byte by byte as Latin-1 it would become two characters and no item would end
    // where the cases expect.
    return QString::fromUtf8(utf8);
}

enum class Op { Get, Set, Delete };

struct DataCase {
    const char* name;
    Op op;
    const char* text;
    const char* key;
    const char* value; // Set only
    // For Get this is the value found, or an empty text if there is none. For Set and Delete it is
    // the whole new text, the same as the held one.
    const char* answer;
    const char* held;  // the held text afterwards
};

// Items are read from the left up to the first empty one, and Set and Delete rebuild the text from
// what was read. Setting A to 5 in "A=1ÿB=2ÿ" drops the old A and appends the new one, giving
// "B=2ÿA=5ÿ". In "A=1ÿÿB=2ÿ" the reading ends at the double separator, so B is not found by Get
// and is lost by any Set or Delete. Duplicates of a key go together, though Get sees just the
// first.
const DataCase kCases[] = {
    {"GetExactKey", Op::Get, "A=0ÿ", "A", "", "0", "A=0ÿ"},
    {"GetKeyIsCaseSensitive", Op::Get, "a=0ÿ", "A", "", "", "a=0ÿ"},
    {"GetTrimsTheKeyAskedFor", Op::Get, "A=0ÿ", " A ", "", "0", "A=0ÿ"},
    {"GetTrimsControlCharacters", Op::Get, "A=0ÿ", "\tA\n", "", "0", "A=0ÿ"},
    {"GetNeverTrimsStoredKeys", Op::Get, " A=1ÿ", "A", "", "", " A=1ÿ"},
    {"GetValueStopsAtSecondEqual", Op::Get, "A=1=2ÿ", "A", "", "1", "A=1=2ÿ"},
    {"GetStopsAtFirstEmptyItem", Op::Get, "A=1ÿÿB=2ÿ", "B", "", "", "A=1ÿÿB=2ÿ"},
    {"GetStopsAtLeadingSeparator", Op::Get, "ÿB=2ÿ", "B", "", "", "ÿB=2ÿ"},
    {"GetItemWithoutEqualHasNoValue", Op::Get, "Xÿ", "X", "", "", "Xÿ"},
    {"GetEmptyKey", Op::Get, "=vÿ", "", "", "v", "=vÿ"},
    {"GetFindsTheFirstOfTwo", Op::Get, "A=1ÿA=2ÿ", "A", "", "1", "A=1ÿA=2ÿ"},
    {"GetLastItemWithoutSeparator", Op::Get, "B=1ÿA=7", "A", "", "7", "B=1ÿA=7"},
    {"GetOnEmptyText", Op::Get, "", "A", "", "", ""},
    {"GetOnBlankText", Op::Get, " ", "A", "", "", " "},
    {"GetColumnKey", Op::Get, "ú1=aÿú12=bÿ", "ú12", "", "b", "ú1=aÿú12=bÿ"},
    {"SetDropsWhatFollowsAnEmptyItem", Op::Set, "A=1ÿÿB=2ÿ", "C", "3", "A=1ÿC=3ÿ", "A=1ÿC=3ÿ"},
    {"SetMovesTheItemToTheEnd", Op::Set, "A=1ÿB=2ÿ", "A", "5", "B=2ÿA=5ÿ", "B=2ÿA=5ÿ"},
    {"SetOnEmptyText", Op::Set, "", "A", "5", "A=5ÿ", "A=5ÿ"},
    {"SetRemovesEveryItemOfTheKey", Op::Set, "A=1ÿB=2ÿA=3ÿ", "A", "9", "B=2ÿA=9ÿ", "B=2ÿA=9ÿ"},
    {"SetTrimsKeyKeepsValue", Op::Set, "", " A ", " x ", "A= x ÿ", "A= x ÿ"},
    {"SetAfterBlankKeepsBlankItem", Op::Set, " ", "A", "5", " ÿA=5ÿ", " ÿA=5ÿ"},
    {"SetEndsTheLastItem", Op::Set, "B=1", "A", "2", "B=1ÿA=2ÿ", "B=1ÿA=2ÿ"},
    {"DeleteOnlyItem", Op::Delete, "A=1ÿ", "A", "", "", ""},
    {"DeleteEveryItemOfTheKey", Op::Delete, "A=1ÿB=2ÿA=3ÿ", " A", "", "B=2ÿ", "B=2ÿ"},
    {"DeleteMissingKeyStillDropsTheTail", Op::Delete, "A=1ÿÿB=2ÿ", "Z", "", "A=1ÿ", "A=1ÿ"},
};

// A failing case is shown by its name.
void PrintTo(const DataCase& c, std::ostream* os)
{
    *os << c.name;
}

class DataStringCase : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataStringCase, AnswerAndHeldText)
{
    const DataCase& c = GetParam();
    cXData data(T(c.text));
    QString answer;
    switch (c.op) {
    case Op::Get: answer = data.Get(T(c.key)); break;
    case Op::Set: answer = data.Set(T(c.key), T(c.value)); break;
    case Op::Delete: answer = data.Delete(T(c.key)); break;
    }
    EXPECT_EQ(answer, T(c.answer));
    // The held text is checked for Get as well, where it must equal the starting text: a lookup
    // may not tidy up spaces, empty items or a missing final separator.
    EXPECT_EQ(data.Text(), T(c.held));
}

INSTANTIATE_TEST_SUITE_P(Items, DataStringCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DataCase>& info) { return std::string(info.param.name); });

TEST(DataString, SeparatorIsTheWideCharacter255)
{
    // The expected text is built from the character code and not through T(), so this check does
    // not depend on how the source file is encoded.
    EXPECT_EQ(cXData().Set(QStringLiteral("LOT"), QStringLiteral("0")), QStringLiteral("LOT=0") + QChar(0xFF));
    // A fresh object starts empty even after another one was filled on the line above.
    EXPECT_TRUE(cXData().Text().isEmpty());
}

// Entity and table-object functions, on the partial stand-in engine, which
// keeps text properties and counts the updates of an entity (integer 10001).
class DataStringOnEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine has to be loaded before lcInitialize can reach it. A failed load ends SetUp
        // here, before any call into the engine.
        ASSERT_EQ(LoadCadEngine(QStringLiteral(VELQUEN_TEST_ENGINE_STUB_DIR "/libvq_partial_engine_stub.so")), 1);
        lcInitialize();
    }
    void TearDown() override { UnloadCadEngine(); }

    static int Updates(LcHandle entity) { return lcPropGetInt(entity, 10001); }

    // Nothing is created under these handles: the tests put properties straight on the numbers.
    // Two distinct ones let a test show that text stored on one object is not found on the other.
    static constexpr LcHandle kEntity = 41;
    static constexpr LcHandle kLayer = 42;
    platform::ScriptedMessages messages;
};

TEST_F(DataStringOnEngine, ReadsTheEntityDataString)
{
    lcPropPutStr(kEntity, 3033, T("LOT=3ÿú1=aÿú12=bÿ"));
    EXPECT_EQ(EntGetXData(kEntity, QStringLiteral("LOT")), QStringLiteral("3"));
    EXPECT_EQ(EntGetXDataValue(kEntity, QStringLiteral(" LOT")), QStringLiteral("3"));
    // The index is turned into the key "ú12", column mark included, and is matched as a whole.
    // Index 2 below finds nothing, although "ú12" ends in a 2.
    EXPECT_EQ(EntGetXDataByIndex(kEntity, 12), QStringLiteral("b"));
    EXPECT_EQ(EntGetXDataByIndex(kEntity, 1), QStringLiteral("a"));
    EXPECT_EQ(EntGetXDataByIndex(kEntity, 2), QString());
}

TEST_F(DataStringOnEngine, DeleteWritesABlankForAnEmptiedStringWithoutUpdate)
{
    lcPropPutStr(kEntity, 3033, T("A=1ÿ"));
    EXPECT_EQ(EntDeleteXData(kEntity, QStringLiteral("A")), QString());
    // An emptied string is stored as one blank while the caller is handed an empty text, so the
    // answer and the stored property differ in this case.
    EXPECT_EQ(lcPropGetQString(kEntity, 3033), QStringLiteral(" "));
    EXPECT_EQ(Updates(kEntity), 0);
}

TEST_F(DataStringOnEngine, SetOnAnEmptiedStringKeepsTheBlankItemAndUpdates)
{
    // Writing an empty text stores a blank and, as the count of 1 further down shows, does not
    // update the entity. Only the Set that follows does.
    EntWriteXData(kEntity, QString());
    EXPECT_EQ(lcPropGetQString(kEntity, 3033), QStringLiteral(" "));
    EntSetXData(kEntity, QStringLiteral("A"), QStringLiteral("5"));
    // The stored blank counts as an item of its own, so it gets a separator and stays in front of
    // later items. It does not stop the reading as an empty item would, which is why A is still
    // found at the end of this test.
    EXPECT_EQ(lcPropGetQString(kEntity, 3033), T(" ÿA=5ÿ"));
    EXPECT_EQ(Updates(kEntity), 1);
    EntSetXData(kEntity, QStringLiteral("B"), QStringLiteral("6"));
    EXPECT_EQ(lcPropGetQString(kEntity, 3033), T(" ÿA=5ÿB=6ÿ"));
    EXPECT_EQ(EntGetXData(kEntity, QStringLiteral("A")), QStringLiteral("5"));
}

TEST_F(DataStringOnEngine, ReadsTheTableObjectDataString)
{
    // Table objects keep their data string in property 1015, entities in 3033. The value holds a
    // bar, which is no separator here and comes back as part of the value.
    lcPropPutStr(kLayer, 1015, T("COL=NUMERO|SURFACEÿ"));
    EXPECT_EQ(GetObjectText(kLayer), T("COL=NUMERO|SURFACEÿ"));
    EXPECT_EQ(FindKeyValue(kLayer, QStringLiteral("COL")), QStringLiteral("NUMERO|SURFACE"));
    EXPECT_EQ(FindKeyValue(kEntity, QStringLiteral("COL")), QString());
}

TEST(DataStringWithoutEngine, ReadsAreEmptyAndWritesGoNowhere)
{
    // There is no fixture here, so the engine is unloaded explicitly in case one is still loaded.
    // EntSetXData has no result to check; for it the test asks only that the call returns.
    UnloadCadEngine();
    EXPECT_EQ(EntGetXData(5, QStringLiteral("LOT")), QString());
    EntSetXData(5, QStringLiteral("LOT"), QStringLiteral("0"));
    EXPECT_EQ(EntDeleteXData(5, QStringLiteral("LOT")), QString());
    EXPECT_EQ(FindKeyValue(5, QStringLiteral("COL")), QString());
}

} // namespace
