#pragma once
// NothingExported.h: what an export run says when no class is chosen for it
// (no row ticked, or none whose class is to be exported): it writes nothing
// and says so, in its window as in a batch run.
#include <QString>

class cEDIGEO;

inline const QString kNoClassSelected = QStringLiteral("Aucune classe sélectionnée : rien n'a été exporté");

// Says kNoClassSelected: an information box, or, while a batch runs (which
// shows no box), a line of the batch entry's report.
void SayNoClassSelected(cEDIGEO& reader);
