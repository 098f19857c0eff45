#pragma once
// MifExport.h: cMifExport, the run of the MIF/MID export without widgets:
// the rows of the class grid exported in order, each as one pair from the
// drawing (reading mode 1) or from the intermediate files (modes 2 and 3),
// with its texts in the same pair or in a texts pair; the names of the
// pairs; the rows of the class grid built from the reader's classes. The
// export window TFMIFMID and the batch run call it the same way, after the
// window's checks and confirmation.
#include "export_gis/mif/MifParameters.h"
#include "export_gis/mif/MifWriter.h"

#include "engine/lcapi.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class cDefinition;
class cEDIGEO;
class cExportFeedback;
struct stTmpObject;

// One row of the class grid (Table): one object-class label.
struct stMifRow {
    bool Ticked = false;               // column 0
    QString Code;                      // 1: the class label ("H_11_4_0")
    QString Name;                      // 2: output name ("Fichier")
    QString TextName;                  // 3: texts output name ("Fic Textes")
    int Count = 0;                     // 4: objects of the label's classes
    cDefinition* Definition = nullptr; // 5: the label's first class in key order
    int Done = 0;                      // 6: treated in the current run ("Ok")
};

// The rows of the class grid for the reader's classes (FillClassTable step
// 2): one row per label of the classes that have objects, in key order;
// each class's export flag (VIS) becomes its layer's visibility in mode 1,
// 1 in the other modes. Column 2 gets the kind suffix " (point)", " (ligne)",
// " (surf)" (with KindSuffix) or " (texte)" (kind 5) unless Names2 is set.
std::vector<stMifRow> MifClassRows(cEDIGEO& reader, const stMifParameters& options);
// The suffix column 2 of a class row takes for a kind ("" for none).
QString MifRowKindSuffix(int kind, bool kindSuffix);

// The question of the confirmation: the files of the rows whose class has
// its export flag set, in the output folder.
QString MifConfirmationText(const std::vector<stMifRow>& rows, const QString& outputFolder);

class cMifExport {
public:
    // reader: the classes, records and mode; feedback: progress, cancel and
    // lines. Neither is owned; both outlive the run.
    cMifExport(cEDIGEO& reader, cExportFeedback& feedback);

    // The writers; OutputFolder, CoordSysClause and Options are set by the
    // caller before Run.
    cMifWriter Writer;

    // Every row whose class has its export flag set and that is not done
    // yet, in order: progress bar 1 follows the rows (caption "Transfert
    // MIFMID", shown when the reader shows progress). Column 6 (Done) of
    // each row is cleared first and set once the row is treated.
    void Run(std::vector<stMifRow>& rows);
    // True when the last run was stopped by the user.
    bool Cancelled = false;

    // One row from the drawing: every class of the label into one pair.
    void ExportFromDrawing(stMifRow& row, const QString& code);
    // One row from the intermediate files of the reduced reading modes
    // (edigeo/TmpFiles.h): the objects of the label's class files but the
    // texts' into one pair (named after the first file found: its class's
    // definition, with the kind suffix of KindSuffix, the name table and
    // Names2 playing no part), then, with SendTexts, the texts of one text
    // file into a texts pair "<definition> (Textes)". An object without
    // geometry ("---VIDE") is skipped and counted ("Objets sans géométrie
    // ignorés : n"); a file that stops following the layout is written up to
    // that line, and a detail and report line names it.
    void ExportFromTmp(stMifRow& row, const QString& code);
    // The text block of an intermediate file whose first line after its
    // "---TEXTE" marker is at index, into the current pair; answers the index
    // of the next "---TEXTE" line (the number of lines when none).
    int WriteTmpText(const QStringList& lines, int index);

    // The name of the class pair of a row for a class of that kind, and of
    // its texts pair (the pair-name rules of the run).
    QString PairName(const stMifRow& row, const cDefinition& definition) const;
    QString TextsPairName(const stMifRow& row, const cDefinition& definition) const;
    // What label 1 shows while the texts pair is written: the row's texts
    // name (the definition, or its texts output name with the name table,
    // else its label) followed by " (texte)", whatever the pair is named.
    QString TextsPairLabel(const stMifRow& row, const cDefinition& definition) const;
    // ckNom2's name of a class: its definition for kinds 2 to 4, followed by
    // " (texte)" for kind 5; "" for any other kind.
    static QString NameForKind(const QString& definition, int kind);

private:
    // The entities of each layer of the model space, in drawing order, as a
    // selection of the block gives them: built once per run.
    void IndexDrawing();
    const std::vector<LcHandle>& EntitiesOf(const cDefinition& definition) const;
    // The classes of a label in key order.
    const std::vector<cDefinition*>& ClassesOf(const QString& code) const;
    bool ShowProgress() const;
    // The objects of a class's intermediate file, nullptr when there is none:
    // those the reading kept while the file is as it wrote it, else read
    // from the file into read. lineCount: the number of lines of the file.
    const std::vector<stTmpObject>* LoadTmpObjects(const cDefinition& definition, std::vector<stTmpObject>& read,
                                                   int& lineCount);
    // The name with the suffix of a class of that kind: " (Point)",
    // " (Ligne)", " (Surf)" with KindSuffix, " (Texte)" for kind 5.
    QString WithKindSuffix(const QString& name, int kind) const;
    // TEXT, box, justification and angle of a text object.
    void WriteTmpTextObject(const stTmpObject& object);

    cEDIGEO& Reader;
    cExportFeedback& Feedback;
    bool Indexed = false;
    QHash<LcHandle, std::vector<LcHandle>> LayerEntities;
    QHash<QString, std::vector<cDefinition*>> LabelClasses;
};
