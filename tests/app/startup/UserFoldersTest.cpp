// UserFoldersTest.cpp: the per-user folders made and seeded at start-up,
// their fallbacks to the program folder and the one message of every failed
// creation. Creations are made to fail by a regular file where a folder must
// be made, or by a missing parent (the tests may run as root).
#include "tests/app/AppFixture.h"

#include <QFile>

#include <functional>

namespace {

using apptest::ReadFile;
using apptest::WriteFile;

// The exact text expected for a folder that could not be made: the sentence, a line break, then
// the full path.
QString Failure(const QString& path)
{
    return QStringLiteral("Impossible de créer le répertoire :\n") + path;
}

// A program folder with seeds: general/ holds two files (read-only, as in a
// folder of root), a sub-folder with a file and a link; Modeles/ one model.
struct Seeds {
    // WriteFile is given paths whose folders do not exist yet, such as general/sub, in a temporary
    // folder that starts empty.
    Seeds()
    {
        WriteFile(General(QStringLiteral("Edigeo.ini")), "[Lire]\nInsee=0\n");
        WriteFile(General(QStringLiteral("Objets.dat")), "PARCELLE|Parcelle|\n");
        WriteFile(General(QStringLiteral("sub/inner.txt")), "inner\n");
        QFile::link(General(QStringLiteral("Objets.dat")), General(QStringLiteral("lien.dat")));
        WriteFile(Program(QStringLiteral("Modeles/Exemple.MDL")), "Ver=QRX1.01\n");
        // Read-only seeds make the writable check on the copies meaningful: a plain copy would
        // carry these permissions over and leave the user with files that cannot be edited.
        for (const QString& file : {General(QStringLiteral("Edigeo.ini")), General(QStringLiteral("Objets.dat")),
                                    Program(QStringLiteral("Modeles/Exemple.MDL"))})
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        platform::SetProgramDirOverride(program.path());
    }
    // The override is global and would go on naming a folder about to vanish. This body runs
    // before the member program is destroyed, so the override never points to a deleted folder.
    ~Seeds() { platform::SetProgramDirOverride(apptest::BuildProgramFolder()); }
    QString Program(const QString& name) const { return program.path() + u'/' + name; }
    QString General(const QString& name) const { return Program(QStringLiteral("general/") + name); }

    QTemporaryDir program;
};

// One fresh set per case. The seeds are declared first and so destroyed last, after the messages
// and the documents folder.
struct Context {
    Seeds seeds;
    QTemporaryDir documents;
    platform::ScriptedMessages messages;
    QString D() const { return documents.path(); }
    QString Product() const { return D() + QStringLiteral("/Velquen_4"); }
    QString P(const QString& name) const { return seeds.Program(name); }
};

// One case: before sets the scene and answers the documents folder, the test then calls
// SetupUserFolders with it, and check looks at the result. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
struct Row {
    const char* name;
    // Prepares the folders; answers the documents folder to use.
    std::function<QString(Context&)> before;
    std::function<void(Context&)> check;
};

// The normal outcome, with nothing fallen back: the five folders exist and the three global paths
// point into the product folder. The empty name in the list stands for the product folder itself.
void ExpectTree(const Context& c)
{
    for (const char* folder : {"", "/general", "/general/definitions", "/Modeles", "/Temp"})
        EXPECT_TRUE(QFileInfo(c.Product() + QLatin1String(folder)).isDir()) << folder;
    EXPECT_EQ(SettingsFolder, c.Product() + QStringLiteral("/general"));
    EXPECT_EQ(ModelsFolder, c.Product() + QStringLiteral("/Modeles"));
    EXPECT_EQ(TempFolder, c.Product() + QStringLiteral("/Temp"));
}

const Row kRows[] = {
    {"FirstStartMakesTheTreeAndCopiesEverySeedFile", [](Context& c) { return c.D(); },
     [](Context& c) {
         ExpectTree(c);
         EXPECT_TRUE(c.messages.Texts().isEmpty());
         for (const QString& name : {QStringLiteral("general/Edigeo.ini"), QStringLiteral("general/Objets.dat"),
                                     QStringLiteral("Modeles/Exemple.MDL")}) {
             const QString copy = c.Product() + u'/' + name;
             EXPECT_EQ(ReadFile(copy), ReadFile(c.P(name))) << qPrintable(name);
             // The seeds are read-only, so the write permission must have been added to the copy.
             EXPECT_TRUE(QFile::permissions(copy) & QFileDevice::WriteOwner) << qPrintable(name);
         }
         // Neither the seed's sub-folder nor its link is copied.
         EXPECT_FALSE(QFileInfo::exists(c.Product() + QStringLiteral("/general/sub")));
         // The link is left out although it points to a regular file in the same folder.
         EXPECT_FALSE(QFileInfo::exists(c.Product() + QStringLiteral("/general/lien.dat")));
         EXPECT_FALSE(QFileInfo::exists(c.Product() + QStringLiteral("/Temp/Exemple.MDL")));
     }},
    {"SecondStartKeepsTheUsersEdit",
     [](Context& c) {
         // This is the first start; the call in the test body is the second one, which must find
         // the edited file and leave it alone.
         SetupUserFolders(kProductName, c.D());
         WriteFile(c.Product() + QStringLiteral("/general/Edigeo.ini"), "[Lire]\nInsee=1\n");
         return c.D();
     },
     [](Context& c) {
         EXPECT_EQ(ReadFile(c.Product() + QStringLiteral("/general/Edigeo.ini")), QByteArray("[Lire]\nInsee=1\n"));
     }},
    {"DeletedFileComesBack",
     [](Context& c) {
         SetupUserFolders(kProductName, c.D());
         // Copying is decided file by file: a product folder that already exists does not stop a
         // missing seed from being copied again.
         QFile::remove(c.Product() + QStringLiteral("/Modeles/Exemple.MDL"));
         return c.D();
     },
     [](Context& c) {
         EXPECT_EQ(ReadFile(c.Product() + QStringLiteral("/Modeles/Exemple.MDL")), QByteArray("Ver=QRX1.01\n"));
     }},
    {"AnOlderParameterSetIsNotShadowedByTheDefaultSet",
     [](Context& c) {
         // The seed and the user's older file differ only in their extension, .MFI against .INI. A
         // copy that looked only for the same full name would find .MFI free and put the default
         // set there, taking the name the older set is to be renamed to.
         WriteFile(c.P(QStringLiteral("general/ParamMIFMID.MFI")), "[EXPORTMIFMID]\nTextes=1\n");
         WriteFile(c.Product() + QStringLiteral("/general/ParamMIFMID.INI"), "[EXPORTMIFMID]\nTextes=0\n");
         return c.D();
     },
     [](Context& c) {
         // The main window renames the older set to the free new name.
         EXPECT_FALSE(QFileInfo::exists(c.Product() + QStringLiteral("/general/ParamMIFMID.MFI")));
         EXPECT_EQ(ReadFile(c.Product() + QStringLiteral("/general/ParamMIFMID.INI")),
                   QByteArray("[EXPORTMIFMID]\nTextes=0\n"));
     }},
    {"LinkInPlaceOfAFileIsNotWrittenThrough",
     [](Context& c) {
         QDir().mkpath(c.Product() + QStringLiteral("/general"));
         // The link's target does not exist, and QFileInfo::exists follows links, so it answers
         // false here. A copy relying on it alone would take the name for free and create
         // ailleurs.dat through the link.
         QFile::link(c.D() + QStringLiteral("/ailleurs.dat"), c.Product() + QStringLiteral("/general/Objets.dat"));
         return c.D();
     },
     [](Context& c) {
         // isSymLink looks at the link itself, so it holds although the target is missing.
         EXPECT_TRUE(QFileInfo(c.Product() + QStringLiteral("/general/Objets.dat")).isSymLink());
         EXPECT_FALSE(QFileInfo::exists(c.D() + QStringLiteral("/ailleurs.dat")));
     }},
    {"NoDocumentsFolderUsesTheProgramFolderAndMakesOnlyDefinitions", [](Context&) { return QString(); },
     [](Context& c) {
         // An empty documents path puts all three folders in the program folder. Only
         // general/definitions is made there: the Temp path is set but the folder is not created,
         // and nothing is reported.
         EXPECT_EQ(SettingsFolder, c.P(QStringLiteral("general")));
         EXPECT_EQ(ModelsFolder, c.P(QStringLiteral("Modeles")));
         EXPECT_EQ(TempFolder, c.P(QStringLiteral("Temp")));
         EXPECT_TRUE(QFileInfo(c.P(QStringLiteral("general/definitions"))).isDir());
         EXPECT_FALSE(QFileInfo::exists(c.P(QStringLiteral("Temp"))));
         EXPECT_TRUE(c.messages.Texts().isEmpty());
     }},
    {"ProductFolderBlockedByAFile",
     [](Context& c) {
         // A regular file bearing the product folder's name makes every creation at or below it
         // fail, for root too, which a permission would not stop.
         WriteFile(c.Product(), "not a folder");
         return c.D();
     },
     [](Context& c) {
         // The whole list is compared, five messages in order: the product folder twice, then
         // general, Modeles and Temp. The definitions folder adds none, because the settings have
         // by then fallen back to the program folder, where it can be made.
         EXPECT_EQ(c.messages.Texts(),
                   (QStringList{Failure(c.Product()), Failure(c.Product()), Failure(c.Product() + "/general"),
                                Failure(c.Product() + "/Modeles"), Failure(c.Product() + "/Temp")}));
         for (const platform::Message& m : c.messages.Messages())
             EXPECT_EQ(m.kind, platform::MessageKind::Information);
         EXPECT_EQ(SettingsFolder, c.P(QStringLiteral("general")));
         EXPECT_EQ(ModelsFolder, c.P(QStringLiteral("Modeles")));
         EXPECT_EQ(TempFolder, c.P(QStringLiteral("Temp")));
         EXPECT_TRUE(QFileInfo(c.P(QStringLiteral("general/definitions"))).isDir());
     }},
    {"MissingDocumentsFolderFailsLikeABlockedOne",
     [](Context& c) { return c.D() + QStringLiteral("/absent"); },
     [](Context& c) {
         const QString product = c.D() + QStringLiteral("/absent/Velquen_4");
         // The same five messages as for a blocked product folder: the missing parent is not
         // created on the way, so the product folder fails and the rest with it.
         EXPECT_EQ(c.messages.Texts(), (QStringList{Failure(product), Failure(product), Failure(product + "/general"),
                                                   Failure(product + "/Modeles"), Failure(product + "/Temp")}));
         EXPECT_EQ(TempFolder, c.P(QStringLiteral("Temp")));
     }},
    {"ModelsFolderBlockedAlone",
     [](Context& c) {
         // Only this one name is taken, so one message is expected and only the models fall back;
         // the settings and temporary folders stay with the user.
         WriteFile(c.Product() + QStringLiteral("/Modeles"), "x");
         return c.D();
     },
     [](Context& c) {
         EXPECT_EQ(c.messages.Texts(), QStringList{Failure(c.Product() + "/Modeles")});
         EXPECT_EQ(ModelsFolder, c.P(QStringLiteral("Modeles")));
         EXPECT_EQ(SettingsFolder, c.Product() + QStringLiteral("/general"));
         EXPECT_EQ(TempFolder, c.Product() + QStringLiteral("/Temp"));
     }},
    {"TemporaryFolderBlockedAlone",
     [](Context& c) {
         WriteFile(c.Product() + QStringLiteral("/Temp"), "x");
         return c.D();
     },
     [](Context& c) {
         EXPECT_EQ(c.messages.Texts(), QStringList{Failure(c.Product() + "/Temp")});
         // The fallback is independent for each folder: the models keep their place in the product
         // folder.
         EXPECT_EQ(TempFolder, c.P(QStringLiteral("Temp")));
         EXPECT_EQ(ModelsFolder, c.Product() + QStringLiteral("/Modeles"));
     }},
    {"DefinitionsFolderBlockedAlone",
     [](Context& c) {
         WriteFile(c.Product() + QStringLiteral("/general/definitions"), "x");
         return c.D();
     },
     [](Context& c) {
         EXPECT_EQ(c.messages.Texts(), QStringList{Failure(c.Product() + "/general/definitions")});
         // A failed definitions folder is reported but does not move the settings, whose own
         // folder was made.
         EXPECT_EQ(SettingsFolder, c.Product() + QStringLiteral("/general"));
     }},
};

class UserFolders : public ::testing::TestWithParam<Row> {
protected:
    // SetupUserFolders leaves its result in these globals; emptied here, they cannot carry one
    // case's paths, in folders already deleted, into the next.
    void TearDown() override
    {
        SettingsFolder.clear();
        ModelsFolder.clear();
        TempFolder.clear();
    }
};

TEST_P(UserFolders, Case)
{
    Context context;
    // Must come before the call under test, as it may block names, write files or even run a whole
    // first start.
    const QString documents = GetParam().before(context);
    // Drops what a first start inside before may have reported, so check sees only the messages of
    // the call below.
    context.messages.Clear();
    SetupUserFolders(kProductName, documents);
    GetParam().check(context);
}

INSTANTIATE_TEST_SUITE_P(Start, UserFolders, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
