#pragma once
// FRecon.h: TFRecon, the island recognition window "Reconnaissance d'Ilots".
// Only its panel panRecon is ever shown, docked into the main window's
// navigation panel 3 while that panel is active. The user ticks surface
// classes; every closed polyline of their layers is cut into edges, the
// edges shared by two polylines cancel, and the edges left are chained into
// polylines on a layer of the user's choice, registered as a surface class
// of the reader (kind 4, red, visible) so that the exporters see it like any
// EDIGEO class.
//
// The run remembers the polylines it drew and whether it made the layer:
// answering No, or "Annuler" later, removes those polylines only, and the
// layer only when the run made it, so naming an existing layer never costs
// its entities.
#include "app/islands/IslandSegments.h"

#include "drawing/wrappers/Selection.h"
#include "engine/lcapi.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TFRecon : public QWidget {
    Q_OBJECT
public:
    // The window owned by owner, its panel moved into panel; the drawing's
    // selection cleared, the class list filled, no result yet.
    static TFRecon* CreateInPanel(QWidget* owner, QWidget* panel);
    // The panel goes back into the window before both are freed.
    ~TFRecon() override;
    TFRecon(const TFRecon&) = delete;
    TFRecon& operator=(const TFRecon&) = delete;

    // One item per surface class of the reader whose model entry is an
    // area: its label, a blank and its definition, and for a split class
    // " (LATT ATTV)"; the item's data is the class key. Then UpdateSelection.
    // At creation and, while the panel is open, whenever the reader's
    // classes change (FollowReading).
    Q_INVOKABLE void FillClassList();
    // The reader's classes changed (cReadingNotice): the class list is
    // filled again; once a Reset forgot the reading, the last result's
    // layer and polylines, gone with the drawing, are forgotten too.
    void FollowReading();
    // The linear and closed entities of the ticked classes' layers, and the
    // two count labels.
    void UpdateSelection();
    // The run for a layer name (see the class comment).
    void Recognize(const QString& layerName);
    // The last kept result removed; "Impossible de supprimer les données
    // générées" when there is none.
    void DeleteIslands();

    void ckBoxClickCheck();
    void ckBoxClick();
    void BitBtn1Click();
    void BitBtn2Click();

    cIslandSegments Segments;
    cSelect Selection;
    // The layer of the last kept result; 0 when none.
    LcHandle IslandLayer = 0;
    // The polylines of the last kept result, and whether its run made the layer.
    std::vector<LcHandle> IslandPolylines;
    bool IslandLayerCreated = false;

    QWidget* panRecon = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* ckBox = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* eLayer = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QProgressBar* Jauge = nullptr;

private:
    explicit TFRecon(QWidget* owner);
    // Chains the segments into polylines on IslandLayer, registers the
    // class and asks whether to keep the result.
    void ChainSegments(const QString& layerName);
    // Erases the polylines of the last result (and its layer when the run
    // made it); regenerates.
    void RemoveResult();

    QWidget* home_ = nullptr; // the panel's place in the window
    // The reader's Classes.Generation when the last result was drawn.
    int generation_ = 0;
};

// The maker of WindowMakers.Island.
void InstallIslandWindow();
