#pragma once
// TableDialogs.h: the layer window's two data-table dialogs, which nothing
// opens yet: TTFTheme ("Sélection d'un Theme") picks a layer and one of its
// columns; TTFNewTable ("Nouvelle table") edits column definitions in a grid
// (name, type, size, decimals).
#include "engine/lcapi.h"

#include <QDialog>

class QComboBox;
class QTableWidget;

class TTFTheme : public QDialog {
    Q_OBJECT
public:
    // Fills the layer combo with the active drawing's layers whose property
    // 1020 is not 0 (the handle as item data); the column combo is empty.
    explicit TTFTheme(QWidget* parent);

    // A layer chosen: the column combo lists its column definitions, the
    // number of each item as item data.
    void cbLayerChange(int index);

    QComboBox* cbLayer = nullptr;
    QComboBox* cbAttribut = nullptr;
};

class TTFNewTable : public QDialog {
    Q_OBJECT
public:
    enum Column { colRow = 0, colName = 1, colType = 2, colSize = 3, colDecimals = 4 };

    explicit TTFNewTable(QWidget* parent);

    // The types a column may have; the first is the default.
    static const QStringList& Types();
    // Appends a row: the first type, size "80"; answers its index. (No
    // control of the dialog adds or deletes rows: its opener does.)
    int AddRow();
    // Asks, then deletes the row on Yes; answers whether it was deleted.
    bool DeleteRow(int row);
    // The text an empty size or decimals cell is edited with, by the row's
    // type (its first blank-separated word): size 5 for "N" and "R", else 80;
    // decimals 2 for "N" and "R", else 0.
    QString DefaultSize(int row) const;
    QString DefaultDecimals(int row) const;
    // A size must be a non-zero integer: otherwise "Longueur de champ nulle,
    // corrigez" and the cell keeps its text. Answers whether it was taken.
    bool TableNewValidate(int row, int column, const QString& text);

    QTableWidget* TableNew = nullptr;
};
