#pragma once
// CanvasWidget.h: the widget in which an engine window paints its drawing and
// receives the mouse and the keyboard. It hands everything to its
// EngineWindow, which raises the events and runs the commands.
#include <QWidget>

namespace engine::ui {

class EngineWindow;

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    CanvasWidget(EngineWindow* window, QWidget* parent);
    void detach() { m_window = nullptr; }
    EngineWindow* engineWindow() const { return m_window; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showContextMenu(const QPoint& at);
    void finishSelectionGesture(const QPointF& at, int flags);

    EngineWindow* m_window;
    QPointF m_pressPixel;
    bool m_selecting = false;      // left button down with no command
    bool m_dragRect = false;       // moved far enough to select by window
    QPointF m_panStart;
};

} // namespace engine::ui
