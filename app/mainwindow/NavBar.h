#pragma once
// NavBar.h: the navigation bar of the main window: one button per panel
// under a stack of the panels, a hook run before every change of panel that
// may refuse it, and a collapsed state in which only the collapsed caption
// shows.
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QStackedWidget;
class QToolButton;

class NavBar : public QWidget {
    Q_OBJECT
public:
    // Width of the collapsed bar.
    static constexpr int kCollapsedWidth = 28;

    explicit NavBar(QWidget* parent = nullptr);

    // Adds a panel with its button; answers its index. The first panel added
    // becomes the active one.
    int AddPanel(const QString& caption, QWidget* page);
    int Count() const { return int(buttons_.size()); }
    QWidget* Panel(int index) const;
    QString Caption(int index) const;
    QToolButton* Button(int index) const;
    int ActivePanel() const { return active_; }

    // Changes the active panel, from code or from a button: nothing for the
    // active panel or an index outside the bar; otherwise BeforeChange runs
    // and the change takes place only when it leaves allow true.
    void SetActivePanel(int index);
    // Run before each change with the active panel, allow (true on entry)
    // and the panel asked for.
    std::function<void(int oldPanel, bool& allow, int newPanel)> BeforeChange;

    bool Collapsed() const { return collapsed_; }
    // Collapses or expands the bar; emits collapsChange when the state changes.
    void SetCollapsed(bool collapsed);
    QString CollapsedCaption() const { return collapsedCaption_; }

    // 250 wide, or the collapsed width.
    QSize sizeHint() const override;
    void SetCollapsedCaption(const QString& caption);

signals:
    void collapsChange();
    // The collapsed bar was clicked.
    void collapsedClick();
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowActive();

    QStackedWidget* stack_ = nullptr;
    QWidget* buttonArea_ = nullptr;
    QPushButton* collapseButton_ = nullptr;
    QPushButton* collapsedButton_ = nullptr;
    std::vector<QToolButton*> buttons_;
    int active_ = -1;
    bool collapsed_ = false;
    int expandedWidth_ = 250;
    QString collapsedCaption_;
};
