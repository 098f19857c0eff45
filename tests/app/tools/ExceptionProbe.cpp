// ExceptionProbe.cpp: the program's application object, run offscreen, with
// three queued calls: the first throws a std::exception, the second an int,
// the third ends the loop. Each box and beep is printed on standard output
// as a line ("beep", "box|<caption>|<text>"), then "after=1" when the call
// after the exceptions still ran and "numeric=<LC_NUMERIC>". The start-up
// tests run it; it is not a test itself.
#include "app/startup/VelquenApplication.h"
#include "platform/Messages.h"

#include <QObject>

#include <clocale>
#include <cstdio>
#include <stdexcept>

namespace {

class PrintingSink : public platform::MessageSink {
public:
    void Beep() override { std::printf("beep\n"); }
    int Show(const platform::Message& message) override
    {
        std::printf("box|%s|%s\n", qUtf8Printable(message.caption), qUtf8Printable(message.text));
        return platform::mrOk;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    cVelquenApplication app(argc, argv);
    PrintingSink sink;
    platform::SetMessageSink(&sink);
    QObject target;
    int after = 0;
    QMetaObject::invokeMethod(
        &target, [] { throw std::runtime_error("Échec de la commande"); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&target, [] { throw 42; }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &target,
        [&after] {
            ++after;
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    QApplication::exec();
    std::printf("after=%d\n", after);
    std::printf("numeric=%s\n", std::setlocale(LC_NUMERIC, nullptr));
    platform::SetMessageSink(nullptr);
    return 0;
}
