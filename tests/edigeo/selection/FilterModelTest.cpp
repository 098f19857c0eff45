// FilterModelTest.cpp: the classes the import filter window learns from the
// models of the chosen exchanges (cTHF::ReadModel), and what closing the
// window leaves: every class there was before, with its records, entities
// and layer, and none of the classes only the window added.
#include "tests/edigeo/selection/SelectionFixture.h"

#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"

using namespace selectionfixture;

namespace {

// What a class is, to compare before and after.
struct ClassState {
    const cDefinition* address;
    QString key, layerName, attributes;
    int objects, layerId, importFlag, visible;
    LcHandle layer;
    bool operator==(const ClassState&) const = default;
};

std::map<QString, ClassState> StatesOf(const cEDIGEO& reader)
{
    std::map<QString, ClassState> states;
    for (const cDefinition* d : reader.Classes.InKeyOrder())
        states[d->GetKey()] = {d, d->GetKey(), d->LAY, d->AttributeSpec, d->ObjectCount, d->LayerId,
                               d->ImportFlag, d->VIS, d->Layer};
    return states;
}

using FilterModel = SelectionTest;
using FilterClosing = DrawnSelectionTest;

} // namespace

// The model alone gives one class per object entry and split value, each
// marked as made from the model, before anything is read.
TEST_F(FilterModel, ReadModelMakesTheModelClasses)
{
    cTHF header(*reader);
    header.Path = QStringLiteral("kept");
    EXPECT_EQ(header.ReadModel(kEdab01, 0), 1);
    EXPECT_EQ(header.LON, QStringLiteral("EDAB01"));
    EXPECT_EQ(header.Path, QStringLiteral("kept"));
    EXPECT_TRUE(header.ArchiveName.isEmpty());
    EXPECT_GT(reader->Model.Count(), 0);
    QSet<QString> labels;
    for (const cDefinition* definition : reader->Classes.InKeyOrder()) {
        EXPECT_EQ(definition->FromModel, 1) << definition->GetKey().toStdString();
        EXPECT_EQ(definition->ObjectCount, 0);
        EXPECT_EQ(definition->Layer, 0u);
        labels.insert(definition->LAB);
    }
    EXPECT_EQ(labels.size(), 21);
    // Twin model entries of one label give one class.
    EXPECT_TRUE(reader->Classes.FindByKey(QStringLiteral("Z_1_0_1|2")));
    EXPECT_TRUE(reader->Classes.FindByKey(QStringLiteral("Z_1_2_2|5")));
    EXPECT_TRUE(reader->Vectors.Features.empty()) << "no vector member is read";
}

namespace {

struct ReadModelCase {
    const char* name;
    int validateOnly;
    bool inArchive; // the path is an archive member name
    bool missing;
    int answer;
};

void PrintTo(const ReadModelCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadModelCases : public SelectionTest, public ::testing::WithParamInterface<ReadModelCase> {};

} // namespace

// Nothing is made from what is no header in a folder, nor while a model is
// edited.
TEST_P(ReadModelCases, MakesNoClass)
{
    const ReadModelCase& c = GetParam();
    reader->ValidateOnly = c.validateOnly;
    QTemporaryDir folder;
    QString path = kEdab01;
    const QString working = QDir::currentPath();
    if (c.inArchive) {
        // A member name that also names a file of the working folder.
        QDir::setCurrent(QFileInfo(kEdab01).absolutePath());
        path = QStringLiteral("E000AB01.THF");
        reader->CurrentArchive = kAb01Archive;
    }
    if (c.missing)
        path = folder.filePath(QStringLiteral("ABSENT.THF"));
    cTHF header(*reader);
    EXPECT_EQ(header.ReadModel(path, 1), c.answer);
    QDir::setCurrent(working);
    EXPECT_EQ(reader->Classes.Count(), 0);
    EXPECT_EQ(reader->Model.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReadModelCases,
    ::testing::Values(ReadModelCase{"MissingFile", 0, false, true, -1},
                      ReadModelCase{"ArchiveMemberName", 0, true, false, -1},
                      ReadModelCase{"WhileAModelIsEdited", 10, false, false, 1}),
    [](const ::testing::TestParamInfo<ReadModelCase>& info) { return std::string(info.param.name); });

// An archive exchange gives the window no class: its model is not read.
TEST_F(FilterModel, ArchiveExchangeAddsNoClass)
{
    AddExchange(*reader, QStringLiteral("E000AB01.THF"), kAb01Archive);
    TFFiltre window(*reader);
    window.show();
    EXPECT_TRUE(window.LabelRows().isEmpty());
    EXPECT_EQ(reader->Classes.Count(), 0);
    window.close();
}

// geotools-EDAB01 read, a second exchange chosen but not read: the window
// lists the classes of both models; closing it leaves the collection as it
// was, every class at its address with its fields, the parcels' entities
// still answering their class.
TEST_F(FilterClosing, KeepsTheClassesOfTheLoadedExchange)
{
    AddExchange(Reader(), kEdab01);
    ReadChosen();
    QTemporaryDir unpacked;
    const RealExchange other = drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-13029-0A01"));
    const QString otherThf = drawingfixture::ThfOnDisk(other, unpacked);
    ASSERT_FALSE(otherThf.isEmpty());
    AddExchange(Reader(), otherThf);
    ASSERT_EQ(Reader().ExchangeStates, QStringLiteral("10"));

    const std::map<QString, ClassState> before = StatesOf(Reader());
    const cDefinition* parcels = Reader().Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    ASSERT_TRUE(parcels);
    LcHandle parcel = 0;
    for (const auto& record : Reader().AttributeRecords)
        if (record->Class == parcels && !record->Entities.empty()) {
            parcel = record->Entities.front();
            break;
        }
    ASSERT_NE(parcel, 0u);
    std::vector<const cDefinition*> symbols;
    for (const auto& [key, state] : before)
        if (key.startsWith(QLatin1String("Z_1_0_1|")))
            symbols.push_back(state.address);
    ASSERT_FALSE(symbols.empty());

    {
        TFFiltre window(Reader());
        window.show();
        const std::map<QString, ClassState> open = StatesOf(Reader());
        EXPECT_GT(open.size(), before.size()) << "the model classes of both exchanges are listed";
        int added = 0;
        for (const auto& [key, state] : open)
            if (!before.count(key)) {
                ++added;
                EXPECT_EQ(state.address->FromModel, 1) << key.toStdString();
            }
        EXPECT_GT(added, 0);
        for (const auto& [key, state] : before)
            EXPECT_EQ(open.at(key), state) << "a class already there is kept as it is: " << key.toStdString();
        window.close();
    }
    EXPECT_EQ(StatesOf(Reader()), before);
    EXPECT_EQ(Reader().ClassOfEntity(parcel), parcels);
    for (const cDefinition* symbol : symbols)
        EXPECT_EQ(Reader().Classes.FindByKey(symbol->GetKey()), symbol);

    // The exchange chosen meanwhile is read as usual afterwards.
    ReadChosen();
    EXPECT_EQ(DrawnObjects(Reader(), QStringLiteral("H_11_4_0")), 155 + 389);
}

// A window destroyed without being closed still takes its classes away.
TEST_F(FilterModel, DestroyedWindowTakesItsClassesAway)
{
    AddExchange(*reader, kEdab01);
    {
        TFFiltre window(*reader);
        window.ReadSelectedModels();
        EXPECT_EQ(window.LabelRows().size(), 21);
        EXPECT_GT(reader->Classes.Count(), 0);
    }
    EXPECT_EQ(reader->Classes.Count(), 0);
}
