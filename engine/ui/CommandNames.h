#pragma once
// CommandNames.h: the captions of the built-in window commands and the names
// by which the command strip starts them.
#include <QString>
#include <QStringList>
#include <QVector>

namespace engine::ui {

// Caption of the built-in command `number` as the program's actions spell it
// ("Défaure", "Zoom Etendu" ...), or an empty text for a number without one.
QString CommandCaption(int number);

// Number of the built-in command typed as `typed` in the command strip: its
// caption or one of its short or English names, compared without case,
// accents or "&" and with runs of blanks read as one ("ligne de construction",
// "ZE", "defaure"). Answers 0 for a text that names no command; numbers are
// not names.
int CommandNumberByName(const QString& typed);

// True for a built-in command that only looks at the drawing: zooms, the
// regeneration and redraw, measures, selections, the clipboard copy, print
// and picture, snaps and grid, help. Every other number (one added later
// too) counts as a change, which a drawing held for a run refuses.
bool CommandOnlyLooks(int number);

// Every number of the table, once each, in the table's order, and every name
// by which the command strip starts a command.
QVector<int> CommandNumbers();
QStringList CommandTypedNames();

} // namespace engine::ui
