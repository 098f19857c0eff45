#pragma once
// CadStatusBar.h: cCadStatusBar, the CAD view window's status bar: a row of
// nine fixed-width panels that take left and right clicks, each in a dark or
// a light style, and the progress bar of the document.
#include <QStatusBar>

#include <array>

class QLabel;

class cCadStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 9;

    explicit cCadStatusBar(QWidget* parent = nullptr);

    // Panel i; null for a panel the bar lacks.
    QLabel* Panel(int panel) const;
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);
    // The dark style (true) or the light one; nothing for a missing panel.
    void SetPanelDark(int panel, bool dark);
    bool PanelDark(int panel) const;

signals:
    void panelClick(int panel);
    void panelRightClick(int panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLabel*, kPanelCount> panels_{};
};
