#pragma once
// DxfParameters.h: stDxfParameters, the choices of the DXF/DWG export window
// that its parameter files keep, and those files (INI, section [EXPORTDXF],
// flags written 1 and 0): the default file ParamDXF.MFI of the settings
// folder and the user's .DXI files.
//
//   [EXPORTDXF]
//   UnParLot=0   ckUnParLot "Un fichier par lot"
//   COREL=0      ckCOREL "Compatibilité COREL (DXF)"
//   Mode=1       the format of the last export: 1 DXF, 2 DWG (written by
//                every export into ParamDXF.MFI, never by "Sauve")
#include <QString>

inline constexpr const char* kDxfSection = "EXPORTDXF";
inline constexpr const char* kDxfDefaultParamFile = "ParamDXF.MFI";

struct stDxfParameters {
    bool OnePerExchange = false; // "UnParLot"
    bool Corel = false;          // "COREL"
    int Mode = 1;                // "Mode": 1 DXF, 2 DWG
};

// The path of ParamDXF.MFI in the settings folder.
QString DxfDefaultParamPath();

// The three keys of a parameter file (defaults 0, 0 and 1); false, with the
// parameters left as they were, when the file cannot be read.
bool ReadDxfParameters(const QString& path, stDxfParameters& parameters);
// Writes "UnParLot" and "COREL" (the other keys of the file stay); false
// when the file cannot be written.
bool WriteDxfSwitches(const QString& path, const stDxfParameters& parameters);
// Writes "Mode"; false when the file cannot be written.
bool WriteDxfMode(const QString& path, int mode);
