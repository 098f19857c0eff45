#pragma once
// EngineWindow.h: an engine window: a child widget of the program's panel
// that shows a drawing (the canvas and its one-line command strip), its view
// transform and history, the interactive selection, the built-in commands
// and the hand-over to the program's custom commands.
//
// Window numbers: h301 drawing, h302 view, h303 block shown (model side),
// h308 the custom command running in the window (read only), s310 stored,
// f324 drawing units per pixel (a write zooms about the centre), f325 pick
// tolerance in drawing units (4 pixels).
#include "engine/model/Window.h"
#include "engine/ui/ViewTransform.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QVector>
#include <memory>
#include <vector>

class QPainter;
class QLabel;
class QLineEdit;

namespace engine {
class Block;
class Entity;
class View;
}

namespace engine::ui {

class CanvasWidget;
class Tool;

// Mouse flag bits handed to the events.
enum MouseFlags : int { kFlagLeft = 1, kFlagRight = 2, kFlagShift = 4, kFlagCtrl = 8, kFlagMiddle = 16 };

// Reasons of the zoom event.
enum ZoomReason : int { kZoomExtents = 1, kZoomStep = 2, kZoomWheel = 3, kZoomPan = 4,
                        kZoomWindow = 5, kZoomPrevious = 6, kZoomSelection = 7, kZoomOther = 0 };

class EngineWindow : public Window {
public:
    EngineWindow(QWidget* parent, int style, int left, int top, int width, int height);
    ~EngineWindow() override;

    int style() const { return m_style; }
    QWidget* container() const { return m_container; }
    CanvasWidget* canvas() const;
    void destroyWidgets();

    // --- what is shown ---
    Drawing* shownDrawing() const { return drawing(); }
    Block* shownBlock() const;
    View* shownView() const;
    void attach(Drawing* drawing, View* view, Block* block) override;
    void requestRepaint() override;
    // The picture must be painted again from the drawing (not from the cache).
    void invalidate();

    // --- view ---
    ViewTransform& view() { return m_view; }
    const ViewTransform& view() const { return m_view; }
    void resizeView(int width, int height);
    // Remembers the current view for "Zoom précédent" (before a change).
    void rememberView();
    // After a change of the view: copies it into the view object, raises
    // event 10 and repaints.
    void viewChanged(int reason);
    void zoomExtents();
    void zoomStep(double factor);       // > 1 zooms in, about the centre
    bool zoomPrevious();
    void zoomSelection();
    void zoomToBox(double x0, double y0, double x1, double y1);

    // --- command strip ---
    void setPrompt(const QString& text);
    QString prompt() const;
    QLineEdit* input() const;
    void setInputText(const QString& text);
    QString inputText() const;
    // Enter in the strip (or on the canvas).
    void submitText(const QString& text);
    // The default prompt when nothing runs.
    void restorePrompt();

    // --- commands ---
    bool execute(int command, int param);
    // Ends the built-in command and the custom command of this window.
    void stopCommand();
    Tool* tool() const { return m_tool.get(); }
    void startTool(std::unique_ptr<Tool> tool);
    void endTool(bool cancelled);
    bool customRunning() const;
    // Starts a command by the name typed in the strip; false when unknown.
    bool startByName(const QString& name);

    // --- block editor ---
    // Shows a block of the drawing in place of the model space until
    // closeBlockEditor (command 317), which brings back the model space and
    // its view; false when no block is open.
    void openBlockEditor(Handle block);
    bool closeBlockEditor();
    bool editingBlock() const { return m_editorReturn != 0; }

    // --- selection ---
    // The selection count of the shown block (live entities).
    int selectionCount() const;
    // Interactive change: raises event 23 and refreshes.
    void selectionChangedByUser(Entity* last);
    void clearSelectionByUser();
    // Topmost selectable entity within the pick box around a drawing point.
    Entity* pick(double x, double y, bool selectableOnly = true) const;
    void selectRect(const QPointF& a, const QPointF& b, bool crossing, bool remove);
    // Pick half-size in drawing units (view f1374 or 3 pixels).
    double pickHalfSize() const;

    // --- snapping ---
    // The point the user gives at `pixel` (object snaps, grid, ortho, polar
    // from `from` when `hasFrom`). Raises event 5 when a snap point is found.
    QPointF inputPoint(const QPointF& pixel, bool raiseSnap, const QPointF* from = nullptr);
    void setOneShotSnap(int mask) { m_oneShotSnap = mask; }
    int oneShotSnap() const { return m_oneShotSnap; }
    double gridSpacing() const;
    bool lastSnapFound() const { return m_lastSnapFound; }
    QPointF lastSnapPoint() const { return m_lastSnapPoint; }

    // --- cursor and overlay ---
    QPointF cursorPixel() const { return m_cursorPixel; }
    QPointF cursorDrawing() const { return m_cursorDrawing; }
    void setCursor(const QPointF& pixel, const QPointF& drawing);
    QImage& overlay() { return m_overlay; }
    void clearOverlay();
    // The painter on the overlay while a command's mouse-move handler runs.
    QPainter* overlayPainter() const { return m_overlayPainter; }
    void setOverlayPainter(QPainter* p) { m_overlayPainter = p; }

    // --- painting (called by the canvas) ---
    void paint(QPainter& painter);
    // Renders the drawing as shown into an image of the window's size.
    QImage renderImage(bool withHighlight);
    uint64_t renderCount() const { return m_renderCount; }

    // --- add-command event ---
    bool addCommandOwed() const { return !m_addCommandDelivered; }
    void deliverAddCommand();

    // --- printing and dialogs ---
    QWidget* dialogParent() const;

    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;

    // Pan in progress (middle button): the cached picture is shifted.
    QPointF panOffset;
    bool panning = false;

private:
    struct RenderKey {
        Handle drawing = 0, block = 0;
        uint64_t generation = 0;
        ViewTransform view;
        int background = 0, colorOf7 = 0, pointMode = 0;
        double pointSize = 0;
        bool grid = false;
        uint layers = 0;
        uint64_t serial = 0;
        bool operator==(const RenderKey& o) const
        {
            return drawing == o.drawing && block == o.block && generation == o.generation
                && view == o.view && background == o.background && colorOf7 == o.colorOf7
                && pointMode == o.pointMode && pointSize == o.pointSize && grid == o.grid
                && layers == o.layers && serial == o.serial;
        }
    };
    RenderKey currentKey() const;
    void renderPicture(const RenderKey& key);
    void drawGrid(QPainter& p) const;
    void drawCursor(QPainter& p) const;
    void syncViewObject();

    int m_style = 0;
    QPointer<QWidget> m_container;
    CanvasWidget* m_canvas = nullptr;
    QLabel* m_prompt = nullptr;
    QLineEdit* m_input = nullptr;
    ViewTransform m_view;
    QVector<ViewTransform> m_history;
    std::unique_ptr<Tool> m_tool;
    // Ended tools live on until control is back in the event loop: a tool
    // may end itself (or be ended by a callback) inside its own handler.
    std::vector<std::unique_ptr<Tool>> m_retired;
    QPointF m_cursorPixel{-1, -1}, m_cursorDrawing;
    QImage m_overlay;
    QPainter* m_overlayPainter = nullptr;
    QImage m_picture;
    RenderKey m_key;
    bool m_hasPicture = false;
    uint64_t m_serial = 1;
    uint64_t m_renderCount = 0;
    QVector<Handle> m_drawn;
    bool m_addCommandDelivered = false;
    int m_oneShotSnap = 0;
    bool m_lastSnapFound = false;
    QPointF m_lastSnapPoint;
    bool m_viewSet = false;
    Handle m_editorReturn = 0;       // block shown before the block editor opened
    ViewTransform m_editorView;
};

} // namespace engine::ui
