#pragma once
// ButtonStatusBar.h: cButtonStatusBar, a status bar made of panels side by
// side, each a text panel or a button panel (light or dark), that reports a
// click on a panel and every pointer move over it. The icon picker's stBar.
#include <QString>
#include <QWidget>
#include <vector>

class cButtonStatusBar : public QWidget {
    Q_OBJECT
public:
    enum class PanelStyle { Text, Light, Dark };
    struct Panel {
        int Width = 50;
        PanelStyle Style = PanelStyle::Text;
        QString Text;
    };

    explicit cButtonStatusBar(QWidget* parent = nullptr);

    // Appends count text panels of 50 pixels.
    void AddPanels(int count);
    void ClearPanels();
    int PanelCount() const { return static_cast<int>(Panels.size()); }
    // The panel i (0 ≤ i < PanelCount()).
    const Panel& PanelAt(int i) const { return Panels[static_cast<size_t>(i)]; }
    void SetPanel(int i, int width, PanelStyle style);
    void SetPanelStyle(int i, PanelStyle style);
    // The panel under x (pixels from the left), or -1 past the last one.
    int PanelIndexAt(int x) const;
    // The panel's rectangle in the bar (empty for an index out of range).
    QRect PanelRect(int i) const;

signals:
    void PanelClick(int panel);
    void PointerMove(int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::vector<Panel> Panels;
};
