#pragma once
// ReadEdab01.h: the shared exchange geotools-EDAB01 read into the main
// window's drawing, for the tests and picture tools of app/.
#include "app/mainwindow/MainForm.h"
#include "edigeo/Reader.h"

namespace apptest {

// Reads it in reading mode 1, as "Ajoute" does after the selection dialog.
inline void ReadEdab01(TMainForm& main)
{
    main.Reader->ExchangePaths << QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
    main.Reader->ExchangeArchives << QString();
    main.Reader->ExchangeStates += u'0';
    main.Reader->SetMode(1);
    main.Reader->ReadLots(0);
}

} // namespace apptest
