// ExportNames.cpp: names given in a run, entities by layer.
#include "export_gis/ExportNames.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Selection.h"

// Gives out names unique within a run and groups a block's entities by layer. Unique ignores case:
// after "Plan", "PLAN" becomes "PLAN_2", and note is filled only when the name changed.
QString cUsedNames::Unique(const QString& base, QString& note)
{
    QString unique = base;
    for (int k = 2; used.contains(unique.toLower()); ++k)
        unique = base + QLatin1Char('_') + QString::number(k);
    note = unique != base ? QStringLiteral("Nom de fichier déjà utilisé : ") + base + QStringLiteral(" devient ") + unique
                          : QString();
    used.insert(unique.toLower());
    return unique;
}

QHash<LcHandle, std::vector<LcHandle>> EntitiesByLayer(LcHandle block)
{
    QHash<LcHandle, std::vector<LcHandle>> entities;
    cSelect all;
    all.SelectBlock(block, 0, false, false);
    for (int32_t i = 0; i < all.Count(); ++i) {
        const LcHandle entity = all.Item(i);
        // The first entity of a layer creates its list; appending keeps selection order within
        // each layer.
        entities[lcPropGetHandle(entity, LC_PROP_ENT_LAYER)].push_back(entity);
    }
    return entities;
}
