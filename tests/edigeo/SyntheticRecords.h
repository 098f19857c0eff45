// SyntheticRecords.h: record lines of small EDIGEO members written by the
// tests: dictionary and model entries, features, links and nodes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace syntheticrecords {

// A record line: code, kind letters, two-digit length, ":" and the value.
inline QString Rec(const char* code, const QString& value)
{
    // The length is taken from the value and padded with a zero: Rec("LAB", "IDU") gives
    // "LABSA03:IDU". Two digits is only a minimum width, so a value of 100 characters or more
    // would widen the field to three.
    return QStringLiteral("%1SA%2:%3").arg(QLatin1String(code)).arg(value.size(), 2, 10, QChar(u'0')).arg(value);
}

// Puts the records between the BOM line, which carries the member's name, and the EOMT line. That
// last one is a literal because Rec would write the kind letters SA.
inline QStringList Member(const char* name, const QStringList& records)
{
    return QStringList{Rec("BOM", QString::fromLatin1(name))} + records + QStringList{QStringLiteral("EOMT 00:")};
}

// Dictionary entry of an object. ModelObject refers to it by its identifier, so the dic argument
// there must repeat this rid exactly.
inline QStringList Object(const char* rid, const char* lab)
{
    return {Rec("RTY", "DID"), Rec("RID", rid), Rec("LAB", lab), QStringLiteral("DEFST00:")};
}

inline QStringList Attribute(const char* lab, const QStringList& codes = {})
{
    QStringList lines{Rec("RTY", "DIA"), Rec("RID", QStringLiteral("ID_N_ATT_") + lab), Rec("LAB", lab),
                      Rec("TYP", "T")};
    // The AVC count comes before the AVL and AVD pairs and is taken from the list, so the two
    // agree; without codes no AVC line is written at all.
    if (!codes.isEmpty()) {
        lines << Rec("AVC", QString::number(codes.size()));
        for (const QString& code : codes)
            lines << Rec("AVL", code) << Rec("AVD", QStringLiteral("Code ") + code);
    }
    return lines;
}

// Ties two naming rules together: the entry is called TEX_id for TEX, the form ModelObject and
// Feature point to, and its DIP rebuilds the ID_N_ATT_TEX that Attribute gives.
inline QStringList ModelAttribute(const char* lab)
{
    return {Rec("RTY", "ATT"), Rec("RID", QStringLiteral("%1_id").arg(QLatin1String(lab))),
            Rec("DIP", QStringLiteral("L;N;DIA;ID_N_ATT_") + lab), Rec("CAN", "10")};
}

inline QStringList ModelObject(const char* rid, const char* dic, const char* kind, const QStringList& attributes)
{
    QStringList lines{Rec("RTY", "OBJ"), Rec("RID", rid), Rec("DIP", QStringLiteral("L;N;DID;") + dic),
                      Rec("KND", kind), Rec("AAC", QString::number(attributes.size()))};
    for (const QString& a : attributes)
        lines << Rec("AAP", QStringLiteral("L;S;ATT;%1_id").arg(a));
    return lines;
}

// A feature with (attribute, value) pairs.
inline QStringList Feature(const char* rid, const char* model, const QList<std::pair<QString, QString>>& values)
{
    QStringList lines{Rec("RTY", "FEA"), Rec("RID", rid), Rec("SCP", QStringLiteral("L;S;OBJ;") + model),
                      Rec("ATC", QString::number(values.size()))};
    for (const auto& [attribute, value] : values)
        lines << Rec("ATP", QStringLiteral("L;S;ATT;%1_id").arg(attribute)) << Rec("ATV", value);
    return lines;
}

inline QStringList Link(const char* rid, const QStringList& pointers)
{
    QStringList lines{Rec("RTY", "LNK"), Rec("RID", rid), Rec("FTC", QString::number(pointers.size()))};
    for (const QString& p : pointers)
        lines << Rec("FTP", p);
    return lines;
}

inline QStringList Node(const char* rid, const char* cor)
{
    // The coordinate line needs the kind letters CC, which Rec cannot write, so its length is
    // worked out here: "+5.;+6.;" gives "CORCC08:+5.;+6.;".
    return {Rec("RTY", "PNO"), Rec("RID", rid), Rec("SCP", "L;S;PGE;ID_S_PRI_NOD"), QStringLiteral("CORCC%1:%2")
                                                                                          .arg(qstrlen(cor), 2, 10, QChar(u'0'))
                                                                                          .arg(QLatin1String(cor))};
}

// An arc with its vertices ("+1.0;+2.0;" each).
inline QStringList Arc(const char* rid, const QStringList& cors)
{
    QStringList lines{Rec("RTY", "PAR"), Rec("RID", rid), Rec("SCP", "L;S;PGE;ID_S_PRI_ARC"),
                      Rec("PTC", QString::number(cors.size()))};
    for (const QString& cor : cors)
        lines << QStringLiteral("CORCC%1:%2").arg(cor.size(), 2, 10, QChar(u'0')).arg(cor);
    return lines;
}

// A face holds no coordinates: Link records tie it to its arcs and to its feature.
inline QStringList Face(const char* rid)
{
    return {Rec("RTY", "PFE"), Rec("RID", rid), Rec("SCP", "L;S;PGE;ID_S_PRI_FAC")};
}

} // namespace syntheticrecords
