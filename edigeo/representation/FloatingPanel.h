#pragma once
// FloatingPanel.h: cFloatingPanel, a small frame that floats over its parent
// widget: a caption bar 20 pixels high with its title and a close button,
// dragged by the caption to move it within the parent, resized by the grip
// of its lower right corner, and a body below the caption for its content.
// The representation window keeps its pick lists, its write-mode choice and
// its prototype view in such panels, hidden until needed.
#include <QFrame>
#include <QPoint>

class QLabel;
class QToolButton;
class QVBoxLayout;

class cFloatingPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 20;

    // A hidden panel of that title over the parent; objectName names it.
    cFloatingPanel(const QString& title, const QString& objectName, QWidget* parent);

    // The widget below the caption, with a vertical layout without margins.
    QWidget* Body() const { return body_; }
    QVBoxLayout* BodyLayout() const { return bodyLayout_; }
    QString Title() const;
    void SetTitle(const QString& title);
    // Shows the panel with its top left corner at a point of the parent,
    // kept inside the parent as far as it fits, above its siblings.
    void ShowAt(const QPoint& topLeft);

signals:
    // After every change of size (the prototype view follows it).
    void Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* caption_ = nullptr;
    QLabel* title_ = nullptr;
    QToolButton* close_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QPoint dragOffset_;
    bool dragging_ = false;
};
