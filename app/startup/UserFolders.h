#pragma once
// UserFolders.h: the per-user folders of the program under the user's
// documents folder D: D/<product>/general (SettingsFolder, with
// definitions/ inside it), D/<product>/Modeles (ModelsFolder) and
// D/<product>/Temp (TempFolder), seeded from the folders "general" and
// "Modeles" of the program folder.
#include <QString>

// The product folder's name, which also begins the main window's caption.
inline const QString kProductName = QStringLiteral("Velquen_4");

// Sets SettingsFolder, ModelsFolder and TempFolder (drawing/common/Utilities.h)
// for the documents folder of platform::DocumentsFolder(). Run once at
// start-up, before any window exists.
void SetupUserFolders(const QString& productFolderName);

// The same for a given documents folder; an empty one stands for an unknown
// documents folder, and the three folders are then those of the program
// folder.
//
// Each folder is created one level at a time; a folder that cannot be made
// shows "Impossible de créer le répertoire :\n" + its path in an information
// box and falls back to the folder of the same name in the program folder
// (the product folder's message shows twice: after the failed creation and
// because it still does not exist). The regular files of the program
// folder's "general" and "Modeles" that the per-user folder lacks are copied
// into it and made writable by their owner; existing files, sub-folders,
// links and devices are left alone. definitions/ is created inside the
// settings folder in every case; nothing is copied into Temp.
void SetupUserFolders(const QString& productFolderName, const QString& documentsFolder);

// The definitions file of the definitions editor, definitions/Definitions.lcd
// in the settings folder. When it is missing (a link, even a dangling one,
// counts as present) the program folder's general/definitions/Definitions.lcd
// is copied there first and made writable by its owner; an existing file is
// never replaced and a failed copy is not reported. Answers the path.
QString DefinitionsFile();
