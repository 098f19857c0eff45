#pragma once
// ElevenExchanges.h: eleven shared exchanges listed in the main window's
// reader, five of them again and again, for the tests and picture tools of
// app/ that follow a reading of many exchanges (the counts from "10/11" on
// widen the progress window's caption).
#include "app/mainwindow/MainForm.h"
#include "edigeo/Reader.h"

#include <iterator>

namespace apptest {

inline void ListElevenExchanges(TMainForm& main)
{
    const char* const exchanges[] = {
        "geotools-EDAB01/E000AB01.THF",           "edigeotogeojson-38004-0B01/E0000B01.THF",
        "edigeotogeojson-38091-0C01/E0000C01.THF", "edigeotogeojson-38003-0A04/E0000A04.THF",
        "edigeotogeojson-38004-0B02/E0000B02.THF",
    };
    for (int i = 0; i < 11; ++i) {
        main.Reader->ExchangePaths << QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/") +
                                          QLatin1String(exchanges[i % std::size(exchanges)]);
        main.Reader->ExchangeArchives << QString();
        main.Reader->ExchangeStates += u'0';
    }
}

} // namespace apptest
