#pragma once
// EdigeoFuzz.h: what the EDIGEO targets share: the reading mode taken from
// the first byte of an input, and the reading of one exchange of the work
// folder in that mode, as the program reads the exchanges of its list.
#include "FuzzSupport.h"

#include "edigeo/Reader.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace edigeofuzz {

// Mode 1 (drawing), 2 or 3 (intermediate files) from a byte: "1", "2" and
// "3" stand for themselves, any other byte for one of them.
inline int ModeOf(uint8_t byte)
{
    return byte >= '1' && byte <= '3' ? byte - '0' : 1 + byte % 3;
}

// What the first input would otherwise wait for, made once before it from
// LLVMFuzzerInitialize: the program's folders, the engine with its drawing
// document and window, and the reader with the nomenclature and table. None
// of it depends on an input, and the first input's second is then its own.
inline void SetUpOnce()
{
    fuzzsupport::ProgramInput input;
    fuzzsupport::FreshDocument();
    fuzzsupport::FreshReader();
}

// Reads the exchange whose header is thf (a file of the work folder, or a
// member of archive) in mode, through the targets' reader as the previous
// input found it, with a new empty drawing in the active document as the
// program's main window has one in every mode.
inline void ReadExchange(const QString& thf, int mode, const QString& archive = QString())
{
    fuzzsupport::FreshDocument();
    cEDIGEO& reader = fuzzsupport::FreshReader();
    reader.SetMode(mode);
    reader.ExchangePaths.append(thf);
    reader.ExchangeArchives.append(archive);
    reader.ExchangeStates.append(u'0');
    fuzzsupport::ReadExchanges(reader);
}

} // namespace edigeofuzz
