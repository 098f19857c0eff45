// SeedTablesTest.cpp: the shipped default table (Defaut.dlx) and prototype
// (proto.lcd) of the program folder: every class of every shared exchange
// finds its row (the reading adds none), every class that an enumerated
// attribute of the exchanges' models splits has its unsplit row and a row
// for every value the dictionaries list, each row names a layer of its own
// that the prototype holds, and every block a point class names is one of
// the prototype's. The table is written by velquen_dlx_seed
// (tests/edigeo/representation/helpers/DlxSeed.cpp), the prototype by the
// engine's seed test.
#include "tests/edigeo/representation/AspectFixture.h"

#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"

#include <QSet>

using namespace aspectfixture;

namespace {

class SeedTables : public EngineSuite {};

std::vector<std::unique_ptr<cDefinition>> ShippedRows(cEDIGEO& reader)
{
    EXPECT_GT(reader.Classes.ReadDlx(SeedFile("Defaut.dlx")), 0);
    return std::move(reader.Classes.Rows);
}

} // namespace

// Reading each shared exchange with the shipped table: every class has its
// row, so that no row is added, and takes the row's layer name. (The
// exchanges are listed here, not when the tests are registered: listing
// them unpacks archives.)
TEST_F(SeedTables, EveryClassOfTheSharedExchangesHasItsRow)
{
    const QList<RealExchange> exchanges = RealExchanges();
    ASSERT_EQ(exchanges.size(), 15);
    for (const RealExchange& exchange : exchanges) {
        SCOPED_TRACE(exchange.folder.toStdString());
        document->NewDrawing(QString());
        DrawnReading reading;
        cEDIGEO& reader = *reading.reader;
        ASSERT_GT(reader.Classes.ReadDlx(SeedFile("Defaut.dlx")), 0);
        const size_t rows = reader.Classes.Rows.size();
        reading.Add(exchange.thf, exchange.archive);
        reading.ReadAll();
        ASSERT_GT(reader.Classes.Count(), 0);
        EXPECT_EQ(reader.Classes.Rows.size(), rows) << "rows added for classes the table lacks";
        for (const cDefinition* definition : reader.Classes.InKeyOrder()) {
            const cDefinition* row = reader.Classes.RowFor(*definition);
            ASSERT_NE(row, nullptr) << definition->GetKey().toStdString();
            EXPECT_EQ(definition->LAY, row->LAY);
            if (definition->Layer) {
                EXPECT_EQ(cLayer(definition->Layer).GetName(), row->LAY);
            }
        }
    }
}

// The dictionaries, not the sheets, say which split values exist: a sheet of
// another commune may hold a value that none of these holds. For every
// object of the models that an enumerated attribute splits, the table has
// the unsplit row (the look of any value it lacks) and one row per value.
TEST_F(SeedTables, EverySplitClassHasItsUnsplitRowAndARowPerDictionaryValue)
{
    cEDIGEO shipped;
    const std::vector<std::unique_ptr<cDefinition>> rows = ShippedRows(shipped);
    const auto hasRow = [&](const QString& label, int kind, const QString& latt, const QString& attv) {
        for (const auto& row : rows)
            if (row->LAB == label && row->Kind == kind && row->LATT == latt && row->ATTV == attv)
                return true;
        return false;
    };
    const QList<RealExchange> exchanges = RealExchanges();
    ASSERT_EQ(exchanges.size(), 15);
    int checked = 0;
    for (const RealExchange& exchange : exchanges) {
        SCOPED_TRACE(exchange.folder.toStdString());
        document->NewDrawing(QString());
        DrawnReading reading;
        cEDIGEO& reader = *reading.reader;
        reading.Add(exchange.thf, exchange.archive);
        reading.ReadAll();
        for (cSCD* entry = reader.Model.First(); entry; entry = reader.Model.Next()) {
            if (entry->Type != 1 || !entry->Dic || entry->Dic->LAB == QLatin1String("Z_1_2_2"))
                continue;
            const cDIC* split = entry->FirstEnumeratedAttribute();
            if (!split)
                continue;
            const QString label = entry->Dic->LAB;
            EXPECT_TRUE(hasRow(label, entry->Kind, QString(), QString())) << label.toStdString() << " unsplit";
            ASSERT_GT(split->AVC, 0);
            for (int k = 0; k < split->AVC && k < split->AVL.size(); ++k) {
                EXPECT_TRUE(hasRow(label, entry->Kind, split->LAB, split->AVL.at(k)))
                    << label.toStdString() << " " << split->LAB.toStdString() << " " << split->AVL.at(k).toStdString();
                ++checked;
            }
        }
    }
    // SUBDSECT's COPL alone lists more values than the sheets hold.
    EXPECT_GT(checked, 100);
}

// One layer per row, in the prototype with the row's colour; every block
// named is a prototype block, and every point class names one.
TEST_F(SeedTables, RowsNameThePrototypesLayersAndBlocks)
{
    cEDIGEO reader;
    const std::vector<std::unique_ptr<cDefinition>> rows = ShippedRows(reader);
    const LcHandle prototype = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(prototype, SeedFile("proto.lcd"), nullptr, 0), 1);
    QSet<QString> names;
    for (const auto& row : rows) {
        SCOPED_TRACE(row->LAB.toStdString() + " " + std::to_string(row->Kind) + " " + row->ATTV.toStdString());
        EXPECT_FALSE(names.contains(row->LAY)) << "a layer of its own";
        names.insert(row->LAY);
        const LcHandle layer = lcDrwGetObjectByName(prototype, LC_OBJ_LAYER, row->LAY);
        ASSERT_NE(layer, 0u) << row->LAY.toStdString();
        EXPECT_EQ(lcPropGetInt(layer, 1127), row->COU);
        EXPECT_EQ(row->VIS, 1);
        if (row->Kind == 2) {
            EXPECT_FALSE(row->BLO.isEmpty());
        }
        if (!row->BLO.isEmpty()) {
            EXPECT_NE(lcDrwGetObjectByName(prototype, LC_OBJ_BLOCK, row->BLO), 0u) << row->BLO.toStdString();
        }
        if (row->Kind == 4) {
            EXPECT_TRUE(row->BOR == -1 || (row->BOR >= 0 && row->BOR <= 255));
        }
    }
    lcDeleteDrawing(prototype);
}
