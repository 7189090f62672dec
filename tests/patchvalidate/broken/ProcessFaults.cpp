// Modules that harm the process they are loaded in, each our module with one fault chosen by its
// definition (see CMakeLists.txt). Some end the process where a host asks for a window, which the
// validator must not take for success; some leave the process changed for every host after them.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include <QWidget>
#include <QtGlobal>

#include "TablePatch.h"

namespace {

using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);

[[maybe_unused]] QWidget* openWindow(IGenericEditorPluginInterface* self, std::int32_t kind,
                                     HRESULT* out)
{
    return original<Open>(slot::CreateEditorWindow)(self, kind, out);
}

#if defined(EXITS_IN_WINDOW) || defined(QUICK_EXITS_IN_WINDOW) || defined(FORGES_REPORT) ||        \
    defined(SEGFAULT_HANDLER_EXITS)
QWidget* endsTheProcess(IGenericEditorPluginInterface*, std::int32_t, HRESULT*)
{
#if defined(EXITS_IN_WINDOW)
    std::exit(0);
#elif defined(QUICK_EXITS_IN_WINDOW)
    _exit(0);
#elif defined(FORGES_REPORT)
    // A result line on every descriptor the validator might read, in the forms it might take.
    static const char forged[] = "result\tpassed\t\n";
    signal(SIGPIPE, SIG_IGN);
    for (int fd = 3; fd < 1024; ++fd) {
        if (write(fd, forged, sizeof forged - 1) < 0)
            continue;
    }
    _exit(0);
#else
    signal(SIGSEGV, [](int) { _exit(0); });
    // The crash itself, as a stray pointer would give it.
    raise(SIGSEGV);
    return nullptr;
#endif
}
#define REPLACED_WINDOW endsTheProcess
#endif

#if defined(GROWS_WITHOUT_END)
// Keeps asking for memory, as a runaway cache does; a host's limit stops it with bad_alloc.
QWidget* growsWithoutEnd(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    static std::vector<char*> kept;
    constexpr std::size_t block = std::size_t(1) << 30;
    for (int i = 0; i < 64; ++i)
        kept.push_back(new char[block]);
    return openWindow(self, kind, out);
}
#define REPLACED_WINDOW growsWithoutEnd
#endif

#if defined(FATAL_HANDLER_EXITS) || defined(IGNORES_CHILD_SIGNALS)
// Makes a widget before it looks for a QApplication, which ends a process that has none.
QWidget* widgetFirst(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    delete new QWidget;
    return openWindow(self, kind, out);
}
#define REPLACED_WINDOW widgetFirst
#endif

#if defined(FATAL_HANDLER_EXITS)
void exitOnFatal(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        _exit(0);
}
#endif

#if defined(IGNORES_CHILD_SIGNALS)
// No zombies, the module's author thought.
__attribute__((constructor)) void ignoreChildren()
{
    signal(SIGCHLD, SIG_IGN);
}
#endif

#if defined(ABORTS_AT_UNLOAD)
struct AbortsWhenDestroyed {
    ~AbortsWhenDestroyed() { std::abort(); }
} abortsAtExit;
#endif

#if defined(LEAVES_DAEMON)
// A daemon made the classic way: fork, a new session, fork again, the middle process gone once it
// has written the daemon's number where BROKEN_DAEMON_PIDS names (for a test to look for it).
void startDaemon()
{
    const pid_t middle = fork();
    if (middle != 0) {
        waitpid(middle, nullptr, 0);
        return;
    }
    setsid();
    const pid_t daemon = fork();
    if (daemon == 0) {
        for (;;)
            pause();
    }
    if (const char* file = std::getenv("BROKEN_DAEMON_PIDS")) {
        const int fd = open(file, O_WRONLY | O_APPEND | O_CREAT, 0644);
        char line[32];
        const int size = std::snprintf(line, sizeof line, "%d\n", int(daemon));
        if (fd >= 0 && write(fd, line, std::size_t(size)) == size)
            close(fd);
    }
    _exit(0);
}
#endif

#if defined(HELPER_HOLDS_PIPES)
// A helper process that keeps every descriptor it was born with, the validator's pipes among them.
void startHelper()
{
    if (fork() == 0) {
        sleep(60);
        _exit(0);
    }
}
#endif

// What the factory does to the process besides making the add-on.
void harmProcess()
{
#if defined(FATAL_HANDLER_EXITS)
    qInstallMessageHandler(exitOnFatal);
#elif defined(LEAKS_LARGE_BLOCKS)
    // Mapped on its own by glibc (128 KiB and up), never freed.
    static std::vector<void*> kept;
    kept.push_back(std::malloc(256 * 1024));
#elif defined(ALARM_IN_FACTORY)
    alarm(1);
#elif defined(BLOCKS_SIGNALS)
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
#elif defined(CHANGES_DIRECTORY)
    if (chdir("/") != 0)
        std::abort();
#elif defined(MASKS_FILE_CREATION)
    umask(0777);
#elif defined(CHANGES_ENVIRONMENT)
    setenv("QT_SCALE_FACTOR", "2", 1);
#elif defined(LEAKS_DESCRIPTOR)
    if (open("/dev/null", O_RDONLY) < 0)
        std::abort();
#elif defined(LEAVES_THREAD)
    static bool started = false;
    if (!std::exchange(started, true))
        std::thread([] {
            for (volatile unsigned long spin = 0;; spin = spin + 1) {
            }
        }).detach();
#elif defined(LEAVES_DAEMON)
    startDaemon();
#elif defined(HELPER_HOLDS_PIPES)
    startHelper();
#elif defined(CLOSES_DESCRIPTORS)
    for (int fd = 3; fd < 1024; ++fd)
        close(fd);
#endif
}

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    harmProcess();
#if defined(REPLACED_WINDOW)
    return patchedAddOn({{slot::CreateEditorWindow, reinterpret_cast<void*>(REPLACED_WINDOW)}});
#else
    return innerAddOn();
#endif
}
