// ActivationTest.cpp: what the main window's activation does to the export
// commands, by what is loaded, the reading mode and the commands' earlier
// state; and the activation of a hidden window.
#include "tests/app/AppFixture.h"

#include "edigeo/Reader.h"

namespace {

using namespace apptest;

// Each row loads a number of exchanges, sets the reading mode and gives every export command one
// earlier state; FormActivate then runs and the commands are compared with what the row implies.
// The parameterised cases show the window first, while the two plain tests share the fixture but
// take no row, the hidden-window one calling Prepare directly.
struct ActivationRow {
    const char* name;
    int entries;
    int mode;
    bool earlier; // the state of every export command before
};

class Activation : public MainWindowTest, public ::testing::WithParamInterface<ActivationRow> {
protected:
    QList<QAction*> Exports() const
    {
        return {main->tMIFMID, main->tShape, main->tDXF, main->tVEC, main->tDXFParLot, main->tWKT, main->tGXT,
                main->tKML};
    }
    // The commands' states are set last, so whatever SetMode does to them is overwritten. Entries
    // are appended, not replaced.
    void Prepare(int entries, int mode, bool earlier)
    {
        for (int i = 0; i < entries; ++i) {
            // The three reader lists grow together, so index i means the same exchange in each;
            // two entries give E0.THF and E1.THF.
            main->Reader->ExchangePaths << QStringLiteral("/donnees/E%1.THF").arg(i);
            main->Reader->ExchangeArchives << QString();
            main->Reader->ExchangeStates += u'1';
        }
        main->Reader->SetMode(mode);
        for (QAction* action : Exports())
            action->setEnabled(earlier);
    }
};

TEST_P(Activation, EnablesTheExportsByWhatIsLoaded)
{
    const ActivationRow& row = GetParam();
    ShowMain();
    Prepare(row.entries, row.mode, row.earlier);
    main->FormActivate();
    const bool loaded = row.entries > 0;
    const bool drawn = loaded && row.mode == 1;
    // Enabled with an exchange; in drawing mode only; tGXT never.
    EXPECT_EQ(main->tMIFMID->isEnabled(), loaded);
    EXPECT_EQ(main->tDXFParLot->isEnabled(), loaded);
    // With one entry in mode 3, drawn is false, so these commands are expected to keep their
    // earlier state.
    for (QAction* action : {main->tShape, main->tDXF, main->tVEC, main->tWKT, main->tKML})
        EXPECT_EQ(action->isEnabled(), drawn || (loaded && row.earlier)) << qPrintable(action->objectName());
    EXPECT_EQ(main->tGXT->isEnabled(), loaded && row.earlier && main->tGXT->isVisible());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, Activation,
                         ::testing::Values(ActivationRow{"NothingLoadedWasEnabled", 0, 1, true},
                                           ActivationRow{"NothingLoadedWasDisabled", 0, 1, false},
                                           ActivationRow{"DrawnWasDisabled", 1, 1, false},
                                           ActivationRow{"DrawnWasEnabled", 2, 1, true},
                                           ActivationRow{"ReducedWasDisabled", 1, 3, false},
                                           ActivationRow{"ReducedWasEnabled", 1, 3, true}),
                         [](const ::testing::TestParamInfo<ActivationRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Activation, OfAHiddenWindowShowsItAndTouchesNoCommand)
{
    Prepare(0, 0, true);
    ASSERT_FALSE(main->isVisible());
    BatchEntryRunning = 0;
    main->FormActivate();
    BatchEntryRunning = 1;
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->Panel1->isVisible());
    // Prepare enabled them all, and Qt reports an invisible action as disabled, so matching
    // visibility means the state was left alone.
    for (QAction* action : Exports())
        EXPECT_EQ(action->isEnabled(), action->isVisible()) << qPrintable(action->objectName());
}

TEST_F(Activation, SwitchesTheEngineEventsOn)
{
    ShowMain();
    // Static because a lambda converted to a plain function pointer cannot capture; cleared
    // because it outlives a repeated run.
    static QList<LcBool> switches;
    switches.clear();
    {
        EntryPointSwap<void (*)(LcBool)> events("lcEventsEnable", [](LcBool on) { switches << on; });
        main->FormActivate();
    }
    // Stops here when nothing was recorded, since first() needs a non-empty list.
    ASSERT_FALSE(switches.isEmpty());
    EXPECT_EQ(switches.first(), 1);
}

} // namespace
