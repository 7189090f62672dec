// patchhost: loads the patch editor add-on as the host editor does and offers its editors.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>

#include "AddOnSession.h"
#include "CommandLine.h"
#include "Diagnostics.h"
#include "DisplayCheck.h"
#include "EditorWindows.h"
#include "MainWindow.h"
#include "ModuleLoader.h"
#include "QuitSignals.h"
#include "RuntimeFolder.h"
#include "Screenshot.h"
#include "SessionRecorder.h"
#include "SettingsStore.h"
#include "WindowPlacement.h"

namespace {

constexpr int exitDone = 0;
constexpr int exitUsage = 1;
constexpr int exitModule = 2;

// How long a window may take to show a page before patchhost gives up on it.
// PATCHHOST_SETTLE_MS shortens it for tests, so that a broken step fails at once.
int settleTimeoutMs()
{
    bool isNumber = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("PATCHHOST_SETTLE_MS", &isNumber);
    return isNumber && fromEnvironment > 0 ? fromEnvironment : 30000;
}

// Chooses the platform before the application object exists: offscreen for the modes that need
// no display, unless -platform or QT_QPA_PLATFORM names one. Returns, with advice, why the main
// window could not open, or empty. Then too the platform is offscreen (unless -platform names
// one), so that the arguments and the module are checked first and each mistake is reported as
// itself; the display is reported last.
QString choosePlatform(const Options& options)
{
    const bool platformChosen =
        !options.platform.isEmpty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformChosen && (options.headless() || options.informationOnly))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString problem = displayProblem(options.platform, options.display);
    if (problem.isEmpty())
        return {};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return problem + QStringLiteral("; the main window needs a display (without one, use --list "
                                    "or --open KIND --screenshot FILE)");
}

// Why the platform the application runs on cannot give the user a session, or empty. The
// offscreen and minimal platforms show nothing: a main window there would wait, unseen, to be
// killed.
QString invisiblePlatformProblem()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        return {};
    return QStringLiteral("the %1 platform shows no window: with it, use --list or --open KIND "
                          "--screenshot FILE")
        .arg(platform);
}

// Opens the saved windows, then carries out each --open choice after the one before.
bool openStartWindows(EditorWindows& windows, const HostCatalogue& catalogue,
                      const std::vector<SavedWindow>& saved, const std::vector<int>& choices)
{
    windows.restore(saved);
    for (int kind : choices) {
        QWidget* window = windows.choose(kind);
        if (!window || !windows.settle(window, catalogue.find(kind)->pageNumber)) {
            reportError(QStringLiteral("editor kind %1 did not show its page").arg(kind));
            return false;
        }
    }
    return true;
}

int takeScreenshot(EditorWindows& windows, const HostCatalogue& catalogue, const QString& path)
{
    QWidget* window = windows.current();
    if (!window) {
        reportError(QStringLiteral("no editor window to capture: choose one with --open KIND"));
        return exitUsage;
    }
    QString error;
    const QSize pixels = saveScreenshot(window, path, &error);
    if (pixels.isEmpty()) {
        reportError(error);
        return exitUsage;
    }
    const int tab = windows.currentTab(window);
    const EditorEntry* shown = catalogue.findByPage(tab);
    std::printf("patchhost: saved %s (%d x %d pixels): tab %d, %s\n", qPrintable(path),
                pixels.width(), pixels.height(), tab,
                shown ? qPrintable(shown->name()) : "unknown page");
    return exitDone;
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QTemporaryDir> runtimeFolder = providePrivateRuntimeFolder();

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine commandLine;
    Options options;
    QString error;
    if (!commandLine.parse(arguments, &options, &error)) {
        reportError(error);
        return exitUsage;
    }

    const QString displayAdvice = choosePlatform(options);
    // Qt's -platform cannot be overridden: its display problem ends the run at once.
    if (!displayAdvice.isEmpty() && !options.platform.isEmpty()) {
        reportError(displayAdvice);
        return exitUsage;
    }
    if (options.trace)
        enableCallTrace();

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("patchhost"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PATCHHOST_VERSION));
    if (options.informationOnly)
        commandLine.showInformation(app);
    if (!options.screenshotPath.isEmpty()) {
        const QString problem = screenshotFormatProblem(options.screenshotPath);
        if (!problem.isEmpty()) {
            reportError(problem);
            return exitUsage;
        }
    }

    const QString modulePath =
        options.modulePath.isEmpty() ? ModuleLoader::defaultPath() : options.modulePath;
    ModuleLoader module;
    if (!module.load(modulePath)) {
        reportError(module.error());
        return exitModule;
    }
    AddOnSession session;
    if (!session.start(module.factory())) {
        reportError(
            QStringLiteral("%1 made no add-on: its ardo5_factory returned null").arg(modulePath));
        return exitModule;
    }
    const HostCatalogue& catalogue = session.catalogue();

    if (options.list) {
        std::fputs(qPrintable(catalogue.table()), stdout);
        return exitDone;
    }
    for (int kind : options.open) {
        if (!catalogue.find(kind)) {
            reportError(
                QStringLiteral("the module offers no editor kind %1 (see --list)").arg(kind));
            return exitUsage;
        }
    }
    if (!displayAdvice.isEmpty()) {
        reportError(displayAdvice);
        return exitUsage;
    }
    const bool interactive = options.screenshotPath.isEmpty();
    if (interactive) {
        if (const QString problem = invisiblePlatformProblem(); !problem.isEmpty()) {
            reportError(problem);
            return exitUsage;
        }
    }

    SettingsStore store(options.settingsPath.isEmpty() ? SettingsStore::defaultPath()
                                                       : options.settingsPath);
    const std::vector<SavedWindow> saved = store.load(catalogue);

    MainWindow mainWindow(catalogue, modulePath);
    EditorWindows windows(session.addOn(), catalogue, session.componentHost(),
                          mainWindow.hostFrame());
    windows.setSettleTimeout(settleTimeoutMs());
    // Placed before the windows it anchors open, so that they go beside where it will be.
    if (const QScreen* screen = mainWindow.screen())
        mainWindow.move(WindowPlacement::forMainWindow(screen->availableGeometry()));
    windows.setPlacementAnchor(&mainWindow);
    QObject::connect(&mainWindow, &MainWindow::editorChosen, &windows, &EditorWindows::choose);
    std::unique_ptr<SessionRecorder> recorder;
    if (!options.recordPath.isEmpty())
        recorder = std::make_unique<SessionRecorder>(options.recordPath, windows);
    if (recorder && !recorder->isOpen())
        reportWarning(QStringLiteral("cannot write the session to %1").arg(options.recordPath));

    int status = exitDone;
    const bool started = openStartWindows(windows, catalogue, saved, options.open);
    if (started && interactive) {
        // Only the user's session is saved: a screenshot leaves the settings as they were.
        QObject::connect(&windows, &EditorWindows::windowClosing, &windows,
                         [&](QWidget* closing) { store.save(windows.snapshot(closing)); });
        // Saved while every window is still open: quitting closes them.
        QObject::connect(&windows, &EditorWindows::quitting, &windows,
                         [&] { store.save(windows.snapshot()); });
        quitOnTerminationSignals();
        mainWindow.show();
        app.exec();
    } else {
        status = started ? takeScreenshot(windows, catalogue, options.screenshotPath) : exitUsage;
    }

    windows.closeAll();
    const int useCount = session.finish();
    if (useCount != 0)
        reportWarning(QStringLiteral("the add-on's use count is %1 at exit, not 0").arg(useCount));
    return status;
}
