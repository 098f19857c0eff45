// RepresentationTest.cpp: the representation window the main window makes
// once with the seeded table and prototype, shows modeless, hides with the
// export windows and on "Nouveau", and frees at its close query.
#include "tests/app/AppFixture.h"

#include "edigeo/Reader.h"
#include "edigeo/representation/Aspect.h"

#include <QPointer>

namespace {

using namespace apptest;

using Representation = MainWindowTest;

TEST_F(Representation, MadeOnceWithTheSeededTableShownModelessAndFreedAtTheCloseQuery)
{
    ASSERT_NE(Aspect, nullptr);
    EXPECT_EQ(Aspect->parent(), main.get());
    EXPECT_TRUE(QFileInfo::exists(SettingsFolder + QStringLiteral("/Defaut.dlx")));
    EXPECT_TRUE(QFileInfo::exists(SettingsFolder + QStringLiteral("/proto.lcd")));
    EXPECT_FALSE(Aspect->isVisible());
    QPointer<TAspect> aspect = Aspect;
    main->tRepresentation->trigger();
    EXPECT_TRUE(Aspect->isVisible());
    EXPECT_FALSE(Aspect->isModal());
    main->tRepresentation->trigger();
    EXPECT_EQ(Aspect, aspect.data()) << "one window for the whole run";
    main->HideExportForms();
    EXPECT_FALSE(Aspect->isVisible());
    main->FormCloseQuery();
    EXPECT_TRUE(aspect.isNull());
    EXPECT_EQ(Aspect, nullptr);
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

// A default table the reader cannot take: the start-up says so once.
class RepresentationOfABadTable : public MainWindowTest {
protected:
    void BeforeMainWindow() override
    {
        ASSERT_TRUE(WriteFile(SettingsFolder + QStringLiteral("/Defaut.dlx"), "pas une table\r\n"));
    }
};

TEST_F(RepresentationOfABadTable, TheStartUpSaysItOnceAndStillLoadsThePrototype)
{
    EXPECT_EQ(messages.Texts().count(QStringLiteral("Fichier incompatible")), 1)
        << qPrintable(messages.Texts().join(u'|'));
    ASSERT_NE(Aspect, nullptr);
    EXPECT_TRUE(Aspect->ckVoir->isEnabled()) << "the prototype is loaded";
}

TEST_F(Representation, NewAnsweredYesHidesIt)
{
    main->Reader->ExchangePaths << QStringLiteral("/donnees/E000AB01.THF");
    main->Reader->ExchangeArchives << QString();
    main->Reader->ExchangeStates += u'1';
    main->tRepresentation->trigger();
    ASSERT_TRUE(Aspect->isVisible());
    messages.Answer(platform::mrYes);
    ModalWatcher dialogs(ModalWatcher::Close); // the selection dialog that follows
    main->FicNewExecute();
    EXPECT_FALSE(Aspect->isVisible());
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
}

} // namespace
