// QtTranslationsTest.cpp: Qt's standard dialogs and buttons read French in
// the program whatever the user's locale: the translation probe (the
// program's application object) runs under a French and under English
// locales and prints what the open and folder dialogs and a button box show.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

#include <map>

namespace {

struct LocaleCase {
    const char* name;
    const char* locale;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const LocaleCase& row, std::ostream* out)
{
    *out << row.name;
}

class QtTranslations : public ::testing::TestWithParam<LocaleCase> {};

// Runs the probe in a process of its own, as the locale is taken from the environment at start,
// and answers its "name=text" lines as a map. The map is empty when the probe could not start, ran
// over 30 seconds or ended with a non-zero code.
std::map<QString, QString> RunProbe(const QString& locale)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All four are set because they override one another: LC_ALL wins over LC_MESSAGES and LANG,
    // and LANGUAGE can win over them for messages. One left from the machine's own environment
    // could decide the language instead of the case.
    for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.insert(QString::fromLatin1(name), locale);
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(VELQUEN_TEST_TRANSLATION_PROBE), {});
    std::map<QString, QString> texts;
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return texts;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // Cut at the first equal sign, so a text may hold others: "box.no=&Non" has it at 6,
        // giving the key "box.no" and the text "&Non". Lines without one (-1) or with an empty
        // name (0) are skipped.
        const qsizetype equal = line.indexOf(u'=');
        if (equal > 0)
            texts[line.left(equal)] = line.mid(equal + 1);
    }
    return texts;
}

TEST_P(QtTranslations, StandardDialogsAndButtonsReadFrench)
{
    const std::map<QString, QString> expected = {
        {QStringLiteral("open.lookIn"), QStringLiteral("Voir dans :")},
        {QStringLiteral("open.fileName"), QStringLiteral("&Nom de fichier :")},
        {QStringLiteral("open.fileType"), QStringLiteral("Fichiers de type :")},
        {QStringLiteral("open.accept"), QStringLiteral("&Ouvrir")},
        {QStringLiteral("open.cancel"), QStringLiteral("Annuler")},
        {QStringLiteral("folder.fileName"), QStringLiteral("Dossier :")},
        {QStringLiteral("folder.accept"), QStringLiteral("&Choisir")},
        {QStringLiteral("box.cancel"), QStringLiteral("Annuler")},
        {QStringLiteral("box.yes"), QStringLiteral("&Oui")},
        {QStringLiteral("box.no"), QStringLiteral("&Non")},
        {QStringLiteral("box.close"), QStringLiteral("Fermer")},
    };
    const std::map<QString, QString> texts = RunProbe(QString::fromLatin1(GetParam().locale));
    ASSERT_FALSE(texts.empty()) << "the probe did not run";
    // Walks the expected texts, so further lines from the probe do no harm. A missing name must
    // stop the test, since the iterator is dereferenced just after.
    for (const auto& [name, text] : expected) {
        const auto found = texts.find(name);
        ASSERT_NE(found, texts.end()) << qPrintable(name);
        EXPECT_EQ(found->second, text) << qPrintable(name);
    }
}

// The three locales share one expected table: French must come out under English and under plain
// "C" too.
INSTANTIATE_TEST_SUITE_P(Locales, QtTranslations,
                         ::testing::Values(LocaleCase{"French", "fr_FR.UTF-8"}, LocaleCase{"English", "en_US.UTF-8"},
                                           LocaleCase{"Plain", "C"}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

} // namespace
