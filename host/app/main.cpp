// patchhost: loads the patch editor add-on as the host editor does and offers its editors.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QStringList>

#include "CommandLine.h"
#include "Diagnostics.h"
#include "EditorWindows.h"
#include "HostSession.h"
#include "MainWindow.h"
#include "ModuleLoader.h"
#include "QuitSignals.h"
#include "Screenshot.h"
#include "SessionRecorder.h"
#include "SettingsStore.h"

namespace {

constexpr int exitDone = 0;
constexpr int exitUsage = 1;
constexpr int exitModule = 2;

// A variable that is set but empty counts as no display, just like one that is unset.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Opens the saved windows, then carries out each --open choice after the one before.
bool openStartWindows(EditorWindows& windows, const HostCatalogue& catalogue,
                      const std::vector<SavedWindow>& saved, const std::vector<int>& choices)
{
    // The saved windows are restored first, so each requested kind is chosen with them already
    // open.
    windows.restore(saved);
    for (int kind : choices) {
        QWidget* window = windows.choose(kind);
        // The result of find is dereferenced unchecked because main has already turned away every
        // kind that the catalogue lacks.
        if (!window || !windows.settle(window, catalogue.find(kind)->pageNumber)) {
            reportError(QStringLiteral("editor kind %1 did not show its page").arg(kind));
            return false;
        }
    }
    return true;
}

// Returns the exit status for main: 1 both when there is no current window and when the picture
// cannot be saved, 0 otherwise.
int takeScreenshot(EditorWindows& windows, const HostCatalogue& catalogue, const QString& path)
{
    QWidget* window = windows.current();
    if (!window) {
        reportError(QStringLiteral("no editor window to capture: choose one with --open KIND"));
        return exitUsage;
    }
    QString error;
    if (!saveScreenshot(window, path, &error)) {
        reportError(error);
        return exitUsage;
    }
    const int tab = windows.currentTab(window);
    const EditorEntry* shown = catalogue.findByPage(tab);
    std::printf("patchhost: saved %s (%d x %d): tab %d, %s\n", qPrintable(path), window->width(),
                window->height(), tab, shown ? qPrintable(shown->name()) : "unknown page");
    return exitDone;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments are parsed before QApplication exists, because the options decide which
    // platform plugin it will load.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    Options options;
    QString error;
    if (!parseCommandLine(arguments, &options, &error)) {
        reportError(error);
        return exitUsage;
    }
    if (options.help) {
        std::fputs(qPrintable(helpText()), stdout);
        return exitDone;
    }
    // This must come before QApplication is constructed, since Qt picks its platform there and
    // ends the process itself when no display can be reached. A QT_QPA_PLATFORM from the caller
    // wins: it skips both the offscreen choice and the display check.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (options.headless())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        else if (!hasDisplay()) {
            reportError(QStringLiteral("no display (DISPLAY and WAYLAND_DISPLAY are unset); use "
                                       "--list or --open KIND --screenshot FILE"));
            return exitUsage;
        }
    }
    if (options.trace)
        enableCallTrace();

    QApplication app(argc, argv);

    const QString modulePath =
        options.modulePath.isEmpty() ? ModuleLoader::defaultPath() : options.modulePath;
    // Declared before the session and so destroyed after it, because the session works with an
    // add-on made by this module's factory.
    ModuleLoader module;
    if (!module.load(modulePath)) {
        reportError(module.error());
        return exitModule;
    }
    HostSession session;
    if (!session.start(module.factory())) {
        reportError(
            QStringLiteral("%1 made no add-on: its ardo5_factory returned null").arg(modulePath));
        return exitModule;
    }
    const HostCatalogue& catalogue = session.catalogue();

    // Listing ends here, before the settings are read, so it neither loads nor saves any windows.
    if (options.list) {
        std::fputs(qPrintable(catalogue.table()), stdout);
        return exitDone;
    }
    // All the kinds are checked before a window opens. If the second of two is unknown, the run
    // ends with status 1 and the first is not opened either.
    for (int kind : options.open) {
        if (!catalogue.find(kind)) {
            reportError(
                QStringLiteral("the module offers no editor kind %1 (see --list)").arg(kind));
            return exitUsage;
        }
    }

    SettingsStore store(options.settingsPath.isEmpty() ? SettingsStore::defaultPath()
                                                       : options.settingsPath);
    const std::vector<SavedWindow> saved = store.load(catalogue);

    MainWindow mainWindow(catalogue, modulePath);
    EditorWindows windows(session.addOn(), catalogue, session.components(), mainWindow.hostFrame());
    // The lambda holds store and windows by reference. The store is declared before windows, so it
    // outlives the object that sends the signal.
    QObject::connect(&windows, &EditorWindows::windowClosing, &windows,
                     [&](QWidget* closing) { store.save(windows.snapshot(closing)); });
    QObject::connect(&mainWindow, &MainWindow::editorChosen, &windows, &EditorWindows::choose);
    std::unique_ptr<SessionRecorder> recorder;
    if (!options.recordPath.isEmpty())
        recorder = std::make_unique<SessionRecorder>(options.recordPath, windows);
    // A recording that cannot be written only earns a warning, and the session goes on without
    // failing.
    if (recorder && !recorder->isOpen())
        reportWarning(QStringLiteral("cannot write the session to %1").arg(options.recordPath));

    int status = exitDone;
    const bool started = openStartWindows(windows, catalogue, saved, options.open);
    // Three ways on: a started session without a screenshot path runs the event loop, one with a
    // path captures and leaves, and a failed start gives status 1. The last two never enter the
    // loop, so they save the windows directly.
    if (started && options.screenshotPath.isEmpty()) {
        // Saved while every window is still open: quitting closes them.
        QObject::connect(&windows, &EditorWindows::quitting, &windows,
                         [&] { store.save(windows.snapshot()); });
        quitOnTerminationSignals();
        mainWindow.show();
        app.exec();
    } else {
        status = started ? takeScreenshot(windows, catalogue, options.screenshotPath) : exitUsage;
        store.save(windows.snapshot());
    }

    // The windows are closed before the session finishes, so the use count is read once they have
    // gone. A count other than 0 is reported but leaves the exit status as it was.
    windows.closeAll();
    const int useCount = session.finish();
    if (useCount != 0)
        reportWarning(QStringLiteral("the add-on's use count is %1 at exit, not 0").arg(useCount));
    return status;
}
