// RegistryTest.cpp: the command registry: the command table (ids, names,
// flags, order), registration once per command, handle 0 matching nothing,
// a typed name starting its command with Start before any other event, and
// one Finish per run however it ends.
#include "tests/app/commands/CommandsFixture.h"

namespace {

using namespace apptest;

// The table tests question the real registry directly, while the event tests put a recorder
// between the engine and that registry through the global LCmdRegistry. The recorder notes an
// event under its command's handle, then hands it on, so commands behave as usual and a test can
// read afterwards what one command received and in what order. The parameterised endings all
// follow one path: start a command, end it in the row's way, then count the starts and finishes in
// its list. The recorder keeps a reference to the registry, so it goes in after the base set-up
// and comes out before the base tear-down.
struct TableRow {
    int32_t id;
    const char* name;
    bool flag;
};

// The command table in its order.
const TableRow kTable[] = {{30001, "Select", false},      {30003, "Rotation", true},  {30004, "HOMOGRAPHIE", false},
                           {30005, "HELMERT", false},     {30006, "SYSCONVERT", false}, {30007, "SYMBOLE", false},
                           {30008, "SURVOL", false},      {30009, "LIGNE", false},    {30010, "CONTOUR", false},
                           {30011, "MESURE", false},      {30012, "CALCULS", false}};

using CommandTable = CommandsTest;

TEST_F(CommandTable, HoldsTheCommandTableInOrder)
{
    cLCmd* registry = Registry();
    const int32_t count = registry->Count();
    // Fatal on purpose: the loop uses the registry's count to index kTable, so a twelfth command
    // would read past its eleven rows.
    ASSERT_EQ(count, 11);
    for (int32_t i = 0; i < count; ++i) {
        const ccCmd* command = registry->Item(i);
        ASSERT_NE(command, nullptr) << i;
        EXPECT_EQ(command->Id, kTable[i].id) << i;
        EXPECT_EQ(command->Name, QString::fromLatin1(kTable[i].name)) << i;
        EXPECT_EQ(command->Flag, kTable[i].flag) << i;
        EXPECT_NE(command->Handle, 0u) << i;
        EXPECT_EQ(command->PenWidth, 3);
        EXPECT_EQ(command->PenColor, 255);
    }
    // Valid indices run from 0 to 10, so -1 and 11 must both give null. The id 30002 is a gap in
    // the table, between 30001 and 30003.
    EXPECT_EQ(registry->Item(-1), nullptr);
    EXPECT_EQ(registry->Item(count), nullptr);
    EXPECT_EQ(registry->FindById(30002), nullptr);
}

// Each command starts by its id in the document's window.
TEST_F(CommandTable, EachCommandStartsByItsId)
{
    for (int32_t i = 0; i < Registry()->Count(); ++i) {
        const ccCmd* command = Registry()->Item(i);
        lcWndExeCommand(V->GetWindow(), command->Id, 0);
        QApplication::processEvents();
        EXPECT_EQ(Running(), command->Handle) << command->Name.toStdString();
        // Stopping here leaves the window idle, so the next command starts from rest and not by
        // replacing this one.
        lcWndStopCommand(V->GetWindow());
        QApplication::processEvents();
        EXPECT_EQ(Running(), 0u) << command->Name.toStdString();
    }
}

TEST_F(CommandTable, ALaterRegistrationRegistersNothing)
{
    std::vector<LcHandle> handles;
    for (int32_t i = 0; i < Registry()->Count(); ++i)
        handles.push_back(Registry()->Item(i)->Handle);
    // The return value is the number of commands held, not of those newly added: a repeated call
    // still gives 11, and the handles saved above must not change.
    EXPECT_EQ(Registry()->RegisterCommands(V->GetWindow()), Registry()->Count());
    for (int32_t i = 0; i < Registry()->Count(); ++i)
        EXPECT_EQ(Registry()->Item(i)->Handle, handles[size_t(i)]) << i;
}

TEST_F(CommandTable, HandleZeroMatchesNoCommand)
{
    // These commands exist but have no registration yet, so a look-up that merely compared handles
    // could take 0 for a match.
    cLCmd fresh;
    fresh.CreateCommands();
    EXPECT_EQ(fresh.FindByHandle(0), nullptr) << "before any registration";
    EXPECT_EQ(fresh.Current(), nullptr);
    // No expectation follows these two calls; the test passes if events for an unknown handle are
    // dropped without using a null command.
    fresh.OnCmdStart(0, 1);
    fresh.OnCmdFinish(0);
    // A successful look-up also makes its command the current one, which the last check relies on.
    const ccCmd* mesure = Registry()->FindById(30011);
    EXPECT_EQ(Registry()->FindByHandle(0), nullptr) << "after the registration";
    EXPECT_EQ(Registry()->Current(), mesure) << "a look-up that finds nothing keeps the current command";
}

// The engine's command events of the test, each in a line, forwarded to the
// real registry.
class EventLog : public cCommandRegistry {
public:
    explicit EventLog(cLCmd& registry) : registry_(registry) {}
    void RegisterAll(LcHandle window) override { registry_.RegisterAll(window); }
    void OnCmdStart(LcHandle c, int32_t parameter) override
    {
        // Logged before forwarding, here and in the other handlers: if handling a mouse press ends
        // the run, the list reads "down", "finish" and not the reverse.
        Log(c, "start");
        registry_.OnCmdStart(c, parameter);
    }
    void OnCmdFinish(LcHandle c) override
    {
        Log(c, "finish");
        registry_.OnCmdFinish(c);
    }
    void OnCmdMouseDown(LcHandle c, int32_t b, int32_t f, int32_t px, int32_t py, double x, double y) override
    {
        Log(c, "down");
        registry_.OnCmdMouseDown(c, b, f, px, py, x, y);
    }
    void OnCmdMouseUp(LcHandle c, int32_t b, int32_t f, int32_t px, int32_t py, double x, double y) override
    {
        Log(c, "up");
        registry_.OnCmdMouseUp(c, b, f, px, py, x, y);
    }
    void OnCmdMouseMove(LcHandle c, LcDeviceContext dc, int32_t f, int32_t px, int32_t py, double x, double y) override
    {
        Log(c, "move");
        registry_.OnCmdMouseMove(c, dc, f, px, py, x, y);
    }
    void OnCmdString(LcHandle c, const QString& text) override
    {
        Log(c, "text");
        registry_.OnCmdString(c, text);
    }
    // The events of one command, in order.
    QStringList Of(const ccCmd* command) const { return events_.value(command->Handle); }

private:
    void Log(LcHandle c, const char* what) { events_[c].append(QString::fromLatin1(what)); }
    cLCmd& registry_;
    QHash<LcHandle, QStringList> events_;
};

class RegistryEvents : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        log = std::make_unique<EventLog>(*Registry());
        LCmdRegistry = log.get();
    }
    void TearDown() override
    {
        // The global must stop pointing at the log before the fixture object, which owns it, is
        // destroyed.
        LCmdRegistry = Registry();
        CommandsTest::TearDown();
    }
    std::unique_ptr<EventLog> log;
};

TEST_F(RegistryEvents, TypedNameStartsTheCommandBeforeAnyMouseEvent)
{
    Type(QStringLiteral("Select"));
    const ccCmd* select = Command(30001);
    ASSERT_EQ(Running(), select->Handle);
    EXPECT_EQ(Prompt(), QStringLiteral("Selectionnez un objet"));
    Move(ToPixels(20, 70));
    Click(ToPixels(20, 70));
    const QStringList events = log->Of(select);
    ASSERT_FALSE(events.isEmpty());
    // Any mouse event ahead of "start" would mean the command was handed input before its run was
    // set up.
    EXPECT_EQ(events.first(), QStringLiteral("start"));
    EXPECT_EQ(events.count(QStringLiteral("start")), 1);
    Escape();
}

struct EndingRow {
    const char* name;
    int32_t id;
    int32_t parameter;
    const char* ending; // "R" right click on the frame line, "E" Esc, "S" another command, "L" the engine's
                        // line command, else a text typed
    bool french = false;
};

class RunEnding : public RegistryEvents, public ::testing::WithParamInterface<EndingRow> {};

TEST_P(RunEnding, OneFinishPerRun)
{
    const EndingRow& row = GetParam();
    const auto locale = French(row.french);
    const ccCmd* command = Run(row.id, row.parameter);
    ASSERT_EQ(Running(), command->Handle);
    const QString ending = QString::fromLatin1(row.ending);
    // Only these four letters are codes. "A" and "F" reach the last branch and are typed. For "S"
    // the other command is 30011, or 30001 when the row itself runs 30011, so a command never
    // replaces itself.
    if (ending == QLatin1String("R"))
        Click(ToPixels(50, 50), Qt::RightButton);
    else if (ending == QLatin1String("E"))
        Escape();
    else if (ending == QLatin1String("S"))
        Run(row.id == 30011 ? 30001 : 30011, 0);
    else if (ending == QLatin1String("L"))
        Run(LC_CMD_LINE, 0);
    else
        Type(ending);
    QApplication::processEvents();
    // Compared with the command's own handle, not with 0, because "S" starts another command that
    // is then the running one.
    EXPECT_NE(Running(), command->Handle);
    // The list holds this command's events alone, so the start of a replacing command does not
    // disturb the counts.
    const QStringList events = log->Of(command);
    EXPECT_EQ(events.count(QStringLiteral("start")), 1) << events.join(u' ').toStdString();
    EXPECT_EQ(events.count(QStringLiteral("finish")), 1) << events.join(u' ').toStdString();
    EXPECT_EQ(events.last(), QStringLiteral("finish"));
    // Ends a replacing command that is still running, so that tear-down begins with none.
    if (Running() != 0)
        Escape();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RunEnding,
    ::testing::Values(EndingRow{"MesureRightClick", 30011, 0, "R"}, EndingRow{"MesureEscape", 30011, 0, "E"},
                      EndingRow{"MesureAnotherCommand", 30011, 0, "S"},
                      EndingRow{"MesureEnginesLineCommand", 30011, 0, "L"}, EndingRow{"MesureA", 30011, 0, "A"},
                      // The pick asks for the end three times.
                      EndingRow{"SelectRightClickOnAPick", 30001, 7, "R"},
                      EndingRow{"SelectEscape", 30001, 7, "E"}, EndingRow{"LigneF", 30009, 0, "F"},
                      EndingRow{"RotationEscape", 30003, 0, "E"},
                      EndingRow{"SymboleRightClick", 30007, 0, "R"},
                      EndingRow{"ConvertAnotherCommand", 30006, 0, "S"},
                      EndingRow{"LigneEscapeFrench", 30009, 0, "E", true}),
    [](const ::testing::TestParamInfo<EndingRow>& info) { return std::string(info.param.name); });

} // namespace
