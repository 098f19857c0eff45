#pragma once
// ExportNames.h: what the exporters share to name and find what they
// write: the file names already given in a run (a name taken again,
// whatever its case, gets "_2", "_3" ...), and the entities of the model
// space by layer, gathered in one walk.
#include "engine/lcapi.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

class cUsedNames {
public:
    // base when it is free, else base + "_2", "_3" ... (the first free one);
    // the answer is taken from then on. note gets "Nom de fichier déjà
    // utilisé : X devient X_2" when the name changed, else "".
    QString Unique(const QString& base, QString& note);
    // Gives a name back (its file was deleted).
    void Forget(const QString& name) { used.remove(name.toLower()); }
    void Clear() { used.clear(); }

private:
    QSet<QString> used; // lower case
};

// The entities of the block by layer handle, in the order a selection of the
// block gives them (its filters apply).
QHash<LcHandle, std::vector<LcHandle>> EntitiesByLayer(LcHandle block);
