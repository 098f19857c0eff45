// DrawingFixture.h: readings in mode 1 into a drawing document of the real
// engine, what the drawing then holds per object (its attribute record and
// entities, with their rings, chains, points and texts as the engine gives
// them back), and what OGR reads from the same exchange (ogr_objects.py).
#pragma once

#include "tests/drawing/document/DocumentFixture.h"
#include "tests/edigeo/ExchangeFixture.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Texts.h"
#include "edigeo/EntityBuilder.h"
#include "edigeo/ObjectGeometry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace drawingfixture {

using namespace exchangefixture;

// The engine of the program folder for the suite, and for each test a
// fresh document with its window, active (V).
using EngineSuite = doctest::DocumentTest;

// A reader in mode 1 that reads into the active document.
class DrawnReading {
public:
    DrawnReading() : document(V)
    {
        reader = std::make_unique<cEDIGEO>();
        reader->Feedback = &feedback;
        reader->SetMode(1);
    }
    DrawnReading(const DrawnReading&) = delete;
    DrawnReading& operator=(const DrawnReading&) = delete;

    void Add(const QString& thf, const QString& archive = QString())
    {
        reader->ExchangePaths.append(thf);
        reader->ExchangeArchives.append(archive);
        reader->ExchangeStates.append(u'0');
    }
    void ReadAll() { reader->ReadLots(0); }

    LcHandle Drawing() const { return document->GetDrawing(); }
    LcHandle Model() const { return document->GetModelSpace(); }

    // The live entities of the model space, in drawing order.
    std::vector<LcHandle> ModelEntities() const
    {
        std::vector<LcHandle> entities;
        for (LcHandle e = lcBlockGetFirstEnt(Model()); e; e = lcBlockGetNextEnt(Model(), e))
            entities.push_back(e);
        return entities;
    }

    ccVec* document = nullptr; // not owned
    Feedback feedback;
    std::unique_ptr<cEDIGEO> reader;
};

// ---- What the engine holds

struct DrawnRing {
    EdigeoChain points;
    int direction = 0; // 3317
    double area = 0;   // 3309
    bool closed = false;
};

inline EdigeoChain VerticesOf(LcHandle polyline)
{
    cPline pline(polyline);
    EdigeoChain points;
    for (int32_t i = 0; i < pline.GetPointCount(); ++i)
        points.push_back({pline.GetVertexX(i), pline.GetVertexY(i), pline.GetVertexZ(i)});
    return points;
}

inline DrawnRing RingOf(LcHandle polyline)
{
    cPline pline(polyline);
    return {VerticesOf(polyline), pline.GetDirection() ? 1 : 0, pline.GetArea(), pline.IsClosed() != 0};
}

inline QString PointText(double x, double y)
{
    return QString::asprintf("%.3f %.3f", x, y);
}

// The sorted distinct vertices of point lists, as one text: the same key
// for the same geometry whatever its order and split.
inline QString GeometryKey(const std::vector<EdigeoChain>& lists)
{
    QStringList texts;
    for (const EdigeoChain& list : lists)
        for (const stEDIPoint& p : list)
            texts.append(PointText(p.x, p.y));
    texts.sort();
    texts.removeDuplicates();
    return texts.join(u';');
}

// The insertion point of a point, block reference or text entity.
inline bool InsertionOf(LcHandle entity, double& x, double& y)
{
    double z = 0;
    return cEnt(entity).GetInsertPoint(x, y, z) != 0;
}

// ---- What OGR reads

struct OgrFeature {
    QString layer;
    QString rid;
    QMap<QString, QString> fields;
    QChar kind;  // 'P', 'L', 'S' or '-' without geometry
    double x = 0, y = 0;
    double area = 0;
    std::vector<std::vector<EdigeoChain>> polygons; // rings, outer first
    std::vector<EdigeoChain> parts;

    std::vector<EdigeoChain> Rings() const
    {
        std::vector<EdigeoChain> rings;
        for (const auto& polygon : polygons)
            rings.insert(rings.end(), polygon.begin(), polygon.end());
        return rings;
    }
};

inline EdigeoChain PointsOf(const QJsonArray& array)
{
    EdigeoChain points;
    for (const QJsonValue& p : array)
        points.push_back({p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble(), 0.0});
    return points;
}

// OGR's features in the dump of ogr_objects.py.
inline std::vector<OgrFeature> OgrFeaturesOf(const QByteArray& dump)
{
    const QJsonObject layers = QJsonDocument::fromJson(dump).object();
    std::vector<OgrFeature> features;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        for (const QJsonValue& value : it.value().toArray()) {
            const QJsonObject object = value.toObject();
            OgrFeature f;
            f.layer = it.key();
            f.rid = object.value(QStringLiteral("rid")).toString();
            const QJsonObject fields = object.value(QStringLiteral("fields")).toObject();
            for (auto field = fields.begin(); field != fields.end(); ++field)
                f.fields[field.key()] = field.value().toString();
            const QJsonObject geometry = object.value(QStringLiteral("geometry")).toObject();
            const QString kind = geometry.value(QStringLiteral("kind")).toString();
            f.kind = kind.isEmpty() ? QChar(u'-') : kind.at(0);
            f.x = geometry.value(QStringLiteral("x")).toDouble();
            f.y = geometry.value(QStringLiteral("y")).toDouble();
            f.area = geometry.value(QStringLiteral("area")).toDouble();
            for (const QJsonValue& polygon : geometry.value(QStringLiteral("polygons")).toArray()) {
                std::vector<EdigeoChain> rings;
                for (const QJsonValue& ring : polygon.toArray())
                    rings.push_back(PointsOf(ring.toArray()));
                f.polygons.push_back(rings);
            }
            for (const QJsonValue& part : geometry.value(QStringLiteral("parts")).toArray())
                f.parts.push_back(PointsOf(part.toArray()));
            features.push_back(std::move(f));
        }
    }
    return features;
}

// OGR's features of an exchange (.THF path of loose files, or of members
// unpacked into a folder), dumped once per build (OgrScriptOutput).
inline std::vector<OgrFeature> OgrFeatures(const QString& thf)
{
    return OgrFeaturesOf(OgrScriptOutput(QStringLiteral("ogr_objects.py"), thf).out);
}

// The same for a shared exchange: its archive is unpacked only when the dump
// must be made.
inline std::vector<OgrFeature> OgrFeatures(const RealExchange& exchange)
{
    return OgrFeaturesOf(OgrScriptOutput(QStringLiteral("ogr_objects.py"), exchange.thf, exchange.archive).out);
}

// The exchange's .THF on disk: the path of loose files, or the member
// unpacked into the folder.
inline QString ThfOnDisk(const RealExchange& exchange, const QTemporaryDir& folder)
{
    if (exchange.archive.isEmpty())
        return exchange.thf;
    if (!tarfixture::Unpack(exchange.archive, folder.path()))
        return QString();
    return folder.path() + u'/' + exchange.thf;
}

// A shared exchange by its folder name; an empty one when there is none.
inline RealExchange ExchangeNamed(const QString& folder)
{
    for (const RealExchange& e : RealExchanges())
        if (e.folder == folder)
            return e;
    return RealExchange{};
}

} // namespace drawingfixture
