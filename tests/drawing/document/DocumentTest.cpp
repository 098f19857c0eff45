// DocumentTest.cpp: the drawing document against the real engine: its window
// in a parent widget, its drawing and list, the active document, file
// operations and their failure box, and clearing.
#include "tests/drawing/document/DocumentFixture.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/wrappers/Selection.h"

#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

using namespace doctest;

namespace {

// The name of the drawing (401) and the text of the window (310).
QString DrawingTitle(LcHandle drawing)
{
    return lcPropGetQString(drawing, 401);
}

// Closes, without an answer, every modal dialog the engine opens until the
// guard goes.
class DialogCanceller {
public:
    // A modal dialog blocks its caller but runs its own event loop, so the timer still fires
    // inside it. Each 10 ms tick rejects the dialog active at that moment, which also handles
    // several opened one after the other. The connection ends with the timer.
    DialogCanceller()
    {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
};

TEST_F(DocumentTest, WindowInsideTheParentShowsTheDrawingAndOutlivesTheDocument)
{
    EXPECT_NE(Canvas(), nullptr);
    EXPECT_EQ(lcPropGetHandle(Window(), 301), Drawing());
    EXPECT_EQ(document->CommandWindow, Window());
    EXPECT_EQ(lcPropGetQString(Window(), LC_PROP_WND_NAME), QStringLiteral("DESSIN"));
    EXPECT_TRUE(DrawingTitle(Drawing()).isEmpty());
    EXPECT_FALSE(document->GetView().GetGridVisible());
    // Both calls come from the creation in SetUp, where the layer window recorder was already
    // connected.
    EXPECT_EQ(layerWindow.fillTrees, 1);
    EXPECT_EQ(layerWindow.resets, 1);

    // The handles are copied first because Drawing() and Window() go through the document, which
    // is null after the reset.
    const LcHandle drawing = Drawing();
    const LcHandle window = Window();
    document.reset();
    // The drawing went with the document; the window stays in its parent.
    EXPECT_EQ(lcDrwGetFirstObject(drawing, LC_OBJ_LAYER), 0u);
    EXPECT_NE(Canvas(), nullptr);
    EXPECT_EQ(lcPropGetQString(window, LC_PROP_WND_NAME), QStringLiteral("DESSIN"));
}

TEST_F(DocumentTest, ListFollowsCreationAndDestructionAndActiveFollowsActivate)
{
    // The one entry is the fixture's own document; a second one is appended, so it gets index 1.
    ASSERT_EQ(cLV::Count(), 1);
    EXPECT_EQ(cLV::Item(0), document.get());
    {
        QWidget otherParent;
        cV other(&otherParent);
        EXPECT_EQ(cLV::Count(), 2);
        EXPECT_EQ(cLV::Item(1), &other);
        EXPECT_EQ(V, document.get()) << "constructing a document does not make it active";
        other.Activate();
        EXPECT_EQ(V, &other);
        EXPECT_EQ(cLV::FindByDrawing(other.GetDrawing()), &other);
        document->Activate();
        EXPECT_EQ(V, document.get());
        V = &other; // the DXF/DWG window's own assignment
    }
    EXPECT_EQ(cLV::Count(), 1);
    EXPECT_EQ(V, nullptr) << "the destroyed active document leaves no dangling V";
    // Index 1 is past the end now that one document is left, and gives null instead of reading
    // beyond the list.
    EXPECT_EQ(cLV::Item(1), nullptr);
}

// A known handle finds its owner whichever document is active. An unknown one, here 987654, gives
// whatever V holds at the time: first the fixture's document, then the other one, then null.
TEST_F(DocumentTest, HandlesNoDocumentOwnsFallBackToTheActiveDocument)
{
    QWidget otherParent;
    cV other(&otherParent);
    EXPECT_EQ(cLV::FindByWindow(Window()), document.get());
    EXPECT_EQ(cLV::FindByDrawing(other.GetDrawing()), &other);
    EXPECT_EQ(cLV::FindByWindow(987654), V);
    EXPECT_EQ(cLV::FindByDrawing(987654), V);
    V = &other;
    EXPECT_EQ(cLV::FindByWindow(987654), &other);
    V = nullptr;
    EXPECT_EQ(cLV::FindByDrawing(987654), nullptr);
}

TEST_F(DocumentTest, UnsavedDrawingHasABlankFileNameAndClosesWithoutQuestion)
{
    // The name is a single space, not an empty string, so a test with isEmpty() would not
    // recognise an unsaved drawing.
    EXPECT_EQ(document->GetFileName(), QStringLiteral(" "));
    Polyline({{0, 0}, {1, 1}});
    EXPECT_EQ(document->CanClose(), 1);
}

TEST_F(DocumentTest, NewDrawingResetsColoursAndNamesTheDrawing)
{
    // Puts in a value of its own first, so that finding the default afterwards shows the colour
    // was reset.
    lcPropPutInt(Drawing(), LC_PROP_DRW_COLOR_414, 5);
    EXPECT_EQ(document->NewDrawing(QStringLiteral("plan")), 1);
    EXPECT_EQ(lcPropGetInt(Drawing(), LC_PROP_DRW_COLOR_414), LC_NEW_DRW_COLOR_414);
    EXPECT_EQ(lcPropGetInt(Drawing(), LC_PROP_DRW_COLOR_416), LC_NEW_DRW_COLOR_416);
    EXPECT_EQ(lcPropGetInt(Drawing(), LC_PROP_DRW_COLOR_418), LC_NEW_DRW_COLOR_418);
    EXPECT_EQ(DrawingTitle(Drawing()), QStringLiteral("plan"));
    // One call comes from the creation in SetUp and the second from NewDrawing.
    EXPECT_EQ(layerWindow.fillTrees, 2);
}

struct FileOperationRow {
    const char* name;
    int32_t code;
    bool breakDrawing;        // the document's drawing deleted behind its back
    bool cancelFirst;         // a cancelled file dialog leaves error code 1 first
    int32_t expectedResult;
    bool expectBox;
};

// Each row runs as a test of its own with a fresh document, so a drawing deleted by one row does
// not affect the next.
class FileOperationTest : public DocumentTest, public ::testing::WithParamInterface<FileOperationRow> {};

// The box depends on two things: the operation must fail, and the engine's last error code must
// differ from 1, the code of a cancelled dialog. The steps before the call set up that code and
// the failure.
TEST_P(FileOperationTest, FailureBoxUnlessTheEngineSaysNothingWorthAMessage)
{
    const FileOperationRow& row = GetParam();
    platform::ScriptedMessages messages;
    // Needed by the rows that open a file dialog, which would otherwise wait for an answer
    // forever.
    DialogCanceller canceller;
    // A refused layer name leaves an error code other than 1.
    EXPECT_EQ(lcDrwAddLayer(Drawing(), QString(), QString(), 0, 0), 0u);
    ASSERT_NE(lcGetErrorCode(), 1);
    if (row.breakDrawing)
        lcDeleteDrawing(Drawing());
    if (row.cancelFirst) {
        // Loads into a scratch drawing so that the cancelled dialog changes the error code without
        // touching the document under test.
        const LcHandle scratch = lcCreateDrawing();
        EXPECT_EQ(lcDrwLoad(scratch, QStringLiteral("<Dialog>"), parent.get(), 0), 0);
        lcDeleteDrawing(scratch);
        ASSERT_EQ(lcGetErrorCode(), 1);
    }
    EXPECT_EQ(document->FileOperation(row.code), row.expectedResult);
    if (row.expectBox) {
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("Impossible de charger le fichier"));
        EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Talvoren"));
        EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Error);
    } else {
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    }
}

// The two failing purges differ only in the code left beforehand: with another code than 1 the
// result 0 brings the box, with 1 the same result stays silent. The row names become part of the
// test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, FileOperationTest,
    ::testing::Values(FileOperationRow{"Purge", 5, false, false, 1, false},
                      FileOperationRow{"Regenerate", 6, false, false, 1, false},
                      FileOperationRow{"ClearExtraDataDoesNothingAndFailsNot", 7, false, false, 1, false},
                      FileOperationRow{"SortTablesDoesNothingAndFailsNot", 8, false, false, 1, false},
                      FileOperationRow{"FailedPurgeShowsTheBox", 5, true, false, 0, true},
                      FileOperationRow{"FailedPurgeWithErrorCodeOneShowsNoBox", 5, true, true, 0, false},
                      FileOperationRow{"CancelledLoadShowsNoBox", 1, false, false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, ClearRemovesOverlayWindowHandlersAndTheReferencesOfEveryDrawing)
{
    document->PaintList->AddPoint(0, 1, 2, 0, 255, 3);
    auto handler = ToEventCallback(+[](LcHandle) -> int32_t { return 0; });
    handlers.AddEventHandler(1, LC_EVENT_MOUSE_LEAVE, handler, Window());
    // Registered for window 0, not for this window, so it is the one handler that must survive
    // Clear.
    handlers.AddEventHandler(2, LC_EVENT_MOUSE_LEAVE, handler, 0);
    QWidget otherParent;
    cV other(&otherParent);
    XRefs->FindOrAdd(Drawing(), QStringLiteral("/a.lcd"), QStringLiteral("a"), QString());
    // Belongs to the other document's drawing, yet clearing the first document removes it too.
    XRefs->FindOrAdd(other.GetDrawing(), QStringLiteral("/b.lcd"), QStringLiteral("b"), QString());

    document->Clear();
    EXPECT_EQ(document->PaintList->Count(), 0);
    ASSERT_EQ(handlers.Count(), 1);
    EXPECT_EQ(handlers.Item(0)->Window, 0u);
    EXPECT_EQ(XRefs->Count(), 0);
}

TEST_F(DocumentTest, ForwardedRegistrationReachesTheHandlerListAndNeedsOne)
{
    auto handler = ToEventCallback(+[](LcHandle) -> int32_t { return 0; });
    EXPECT_EQ(document->ForwardToMainView(10, LC_EVENT_SELECTION, handler, 0), 1);
    EXPECT_EQ(document->GetEventHandlers(LC_EVENT_SELECTION, 0).size(), 1u);
    // The handler registered above is still in the list, but the document reaches the list through
    // this pointer. Without it, registration returns 0 and the lookup comes back empty.
    WorkspaceServices.Handlers = nullptr;
    EXPECT_EQ(document->ForwardToMainView(11, LC_EVENT_SELECTION, handler, 0), 0);
    EXPECT_TRUE(document->GetEventHandlers(LC_EVENT_SELECTION, 0).empty());
}

TEST_F(DocumentTest, AddedEntityRunsTheEntityAddedHandlersEvenForNoEntity)
{
    // Static because a lambda turned into a plain function pointer cannot capture a local. It
    // keeps its content between repeated runs, hence the clear.
    static std::vector<LcHandle> seen;
    seen.clear();
    handlers.AddEventHandler(1, LC_EVENT_ADD_ENTITY, ToEventCallback(+[](LcHandle d, int32_t b, int32_t e) -> int32_t {
                                 seen.insert(seen.end(), {d, LcHandle(b), LcHandle(e)});
                                 return 0;
                             }),
                             0);
    const LcHandle pl = Polyline({{0, 0}, {1, 0}});
    document->OnAddEntity(Drawing(), Model(), pl);
    document->OnAddEntity(Drawing(), Model(), 0);
    // Two calls of three values each give six, so drawing the polyline through the engine did not
    // run the handler by itself.
    EXPECT_EQ(seen, (std::vector<LcHandle>{Drawing(), Model(), pl, Drawing(), Model(), 0}));
}

TEST_F(DocumentTest, LayerDropDownShowsTheCurrentLayer)
{
    cLayer layer;
    layer.FindOrAdd(Drawing(), QStringLiteral("BATI"), QStringLiteral("7"), 0, 0);
    document->RefreshLayerDropDown();
    // Looks at the last text only, since earlier refreshes may have written others.
    ASSERT_FALSE(dropDown.texts.isEmpty());
    EXPECT_EQ(dropDown.texts.last(), QStringLiteral("BATI"));
}

// The second document is constructed but not activated, so V still points to the fixture's. With V
// null the text is dropped, and panel 2 keeps its earlier one.
TEST_F(DocumentTest, StatusTextGoesToTheActiveDocumentOnly)
{
    StatusRecorder other;
    QWidget otherParent;
    cV second(&otherParent);
    second.StatusBar = &other;
    ccVec::SetStatusText(2, QStringLiteral("ici"));
    EXPECT_EQ(status.Last(2), QStringLiteral("ici"));
    EXPECT_TRUE(other.texts.empty());
    V = nullptr;
    ccVec::SetStatusText(2, QStringLiteral("nulle part"));
    EXPECT_EQ(status.Last(2), QStringLiteral("ici"));
}

} // namespace
