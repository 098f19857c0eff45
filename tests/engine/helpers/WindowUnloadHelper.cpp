// WindowUnloadHelper.cpp: loads the engine library by absolute path, shows a
// drawing in an engine window inside a parent widget, then uninitialises and
// unloads the library while the parent still exists, and only then destroys
// the parent and lets Qt run. Exits 0 when all of it went through.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <engine library>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 3;
    }
    using Handle = uint32_t;
    auto init = reinterpret_cast<int32_t (*)()>(dlsym(lib, "lcInitialize"));
    auto uninit = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(lib, "lcUninitialize"));
    auto createWindow = reinterpret_cast<Handle (*)(void*, int32_t, int32_t, int32_t, int32_t, int32_t)>(
        dlsym(lib, "lcCreateWindow"));
    auto createDrawing = reinterpret_cast<Handle (*)()>(dlsym(lib, "lcCreateDrawing"));
    auto drwNew = reinterpret_cast<int32_t (*)(Handle, const char16_t*, Handle)>(dlsym(lib, "lcDrwNew"));
    auto addPoint = reinterpret_cast<Handle (*)(Handle, double, double)>(dlsym(lib, "lcBlockAddPoint"));
    auto getFirst = reinterpret_cast<Handle (*)(Handle, int32_t)>(dlsym(lib, "lcDrwGetFirstObject"));
    auto createPropwin = reinterpret_cast<Handle (*)(void*, int32_t, int32_t, int32_t, int32_t)>(
        dlsym(lib, "lcCreatePropwin"));
    auto exe = reinterpret_cast<int32_t (*)(Handle, int32_t, int32_t)>(dlsym(lib, "lcWndExeCommand"));
    if (!init || !uninit || !createWindow || !createDrawing || !drwNew || !addPoint || !getFirst
        || !createPropwin || !exe)
        return 4;
    auto* parent = new QWidget;
    parent->resize(320, 240);
    init();
    const Handle w = createWindow(parent, 0, 0, 0, 320, 200);
    createPropwin(parent, 0, 200, 320, 40);
    const Handle d = createDrawing();
    drwNew(d, u"", w);
    addPoint(getFirst(d, 5), 10, 10);
    addPoint(getFirst(d, 5), 20, 30);
    exe(w, 403, 0);
    exe(w, 124, 0);             // a built-in command running at shutdown
    parent->show();
    app.processEvents();
    parent->grab();
    uninit(0);
    if (parent->findChildren<QWidget*>().size() != 0) {
        std::fprintf(stderr, "widgets left after lcUninitialize\n");
        return 5;
    }
    dlclose(lib);
    app.processEvents();
    parent->resize(400, 300);
    parent->grab();
    app.processEvents();
    delete parent;
    QTimer::singleShot(0, &app, &QApplication::quit);
    app.exec();
    return 0;
}
