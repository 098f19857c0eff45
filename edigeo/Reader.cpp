// Reader.cpp: the reader's state, the reference system of the .GEO member
// and the import filter.
#include "edigeo/Reader.h"

#include "drawing/Utilities.h"
#include "edigeo/RecordLine.h"
#include "edigeo/RefSystems.h"

#include <QFileInfo>

cEDIGEO* EdigeoReader = nullptr;

cEDIGEO::cEDIGEO() : Classes(*this), Dictionary(*this), Model(*this), Vectors(*this) {}

cEDIGEO::~cEDIGEO()
{
    if (EdigeoReader == this)
        EdigeoReader = nullptr;
    Reset();
}

void cEDIGEO::Reset()
{
    DepartementCode.clear();
    CommuneText.clear();
    SectionText.clear();
    // The store points into the model and classes: it goes first.
    Vectors.Clear();
    Dictionary.Clear();
    Classes.Clear();
    Model.Clear();
    ExchangePaths.clear();
    ExchangeArchives.clear();
    FilterName.clear();
    ExchangeStates.clear();
    Mode = 0;
    Filter.clear();
    OptInsee = OptForceNames = OptConcat = OptUnderscore = 0;
    OptDropDuplicateCommunes = OptSplitIdu = OptPlanNumber = 0;
    TargetSystem.clear();
    SourceSystem.clear();
    CurrentHeader = nullptr;
    Headers.clear();
    SheetNames.clear();
}

void cEDIGEO::SetExchangeNumber(int index)
{
    ExchangeNumber = QString::number(index).left(4);
}

QString cEDIGEO::CurrentLon() const
{
    return CurrentHeader ? CurrentHeader->LON : QString();
}

void cEDIGEO::ReadGeo(const QString& path)
{
    if (CurrentArchive.isEmpty()) {
        QStringList lines;
        if (!UneLigneEdigeo::LoadLines(path, lines))
            return;
        // "RELSA05:LAMB2": code from the part before the first ":", value up
        // to the second one.
        const QString separator = QStringLiteral(":");
        bool data = false;
        for (const QString& line : lines) {
            const QString code = GetField(line, 1, separator).left(3);
            if (!data)
                data = code == QLatin1String("BOM");
            else if (code == QLatin1String("REL"))
                DataSystem = GetField(line, 2, separator);
        }
        return;
    }
    Ligne.Open(path, CurrentArchive);
    bool data = false;
    while (Ligne.EndFlag == 0) {
        Ligne.NextRecord();
        if (!data)
            data = Ligne.Code == QLatin1String("BOM");
        else if (Ligne.Code == QLatin1String("REL"))
            DataSystem = Ligne.Value;
    }
}

int cEDIGEO::FilterFlag(const QString& label) const
{
    const QString separator = QStringLiteral("|");
    for (const QString& line : Filter) {
        if (GetField(line, 1, separator) != label)
            continue;
        bool ok = false;
        const int flag = GetField(line, 2, separator).trimmed().toInt(&ok);
        return ok ? flag : 1;
    }
    return 1;
}

void cEDIGEO::SetMissingValueText(const QString& text)
{
    MissingValueText = text.isEmpty() ? QStringLiteral(" ") : text;
}

void cEDIGEO::ReadNomenclature(const QString& programFolder)
{
    ReadNomenclatureFiles(programFolder, ObjectNames, AttributeNames, RelationNames);
}

void cEDIGEO::RemoveDuplicates() {}

void cEDIGEO::ZoomExtents() {}
