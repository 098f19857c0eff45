#pragma once
// MainStatusBar.h: the main window's status bar stBar: three fixed-width
// panels that take clicks; a panel widens to show its whole text. The drawing document writes into it as its
// status bar (cStatusBar).
#include "drawing/document/WorkspaceServices.h"

#include <QStatusBar>

#include <array>

class QLabel;

class cMainStatusBar : public QStatusBar, public cStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 3;

    explicit cMainStatusBar(QWidget* parent = nullptr);

    // The text of a panel; a panel the bar lacks is ignored.
    void SetPanelText(int panel, const QString& text) override;
    QString PanelText(int panel) const;
    QLabel* Panel(int panel) const;

signals:
    // A panel was clicked (stBarPanelClick).
    void panelClick(int panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel's own width, or its text's when that is wider.
    void FitPanel(int panel);

    std::array<QLabel*, kPanelCount> panels_{};
    std::array<int, kPanelCount> widths_{200, 100, 100};
};
