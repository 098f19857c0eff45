#pragma once
// FuzzSupport.h: what the targets of the program's own readers add to
// FuzzScratch.h: the program's per-user folders (settings, models,
// temporary) inside the scratch folder, the program folder of the build,
// message boxes and file dialogs answered without showing, the engine with
// a drawing document, and the reading of exchanges as the program does it.
#include "FuzzScratch.h"

class cEDIGEO;

namespace fuzzsupport {

// What tells apart the targets built from one source (the settings file
// read, the member kind replaced): the source is compiled once, and each
// target gets this text from TargetChoice.cpp, compiled with its own
// VQ_FUZZ_CHOICE.
extern const char kTargetChoice[];

// Sets the program up once inside the scratch folder.
const Folders& Environment();

// One input of a program reader: Input after Environment(); its end also
// forgets the boxes shown.
class ProgramInput {
public:
    ProgramInput();
    ~ProgramInput();
    ProgramInput(const ProgramInput&) = delete;
    ProgramInput& operator=(const ProgramInput&) = delete;

private:
    Input input_;
};

// The engine of the program folder, loaded once, and an active drawing
// document (V) made once; each call starts a new empty drawing in it.
void FreshDocument();

// Reads every exchange of the reader's list as the program does (ReadLots),
// silently; mode 1 draws into the active document.
void ReadExchanges(cEDIGEO& reader);

// The reader of the EDIGEO targets, made once per process with what the
// program's main window gives its reader before any reading: the
// nomenclature and the default representation table. Each call hands it
// back as the previous input found it: loaded exchanges forgotten
// (ResetKeepingModel: a dictionary and model read from the same bytes are
// kept), the table's rows as read, no intermediate file left.
cEDIGEO& FreshReader();

} // namespace fuzzsupport
