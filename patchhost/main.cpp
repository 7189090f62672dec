// patchhost: loads the patch editor add-on as the host editor does and offers its editors.
#include <cstdio>
#include <memory>
#include <optional>

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <patcheditor/Version.h>

#include "hostkit/RuntimeFolder.h"
#include "patchhost/AddOnSession.h"
#include "patchhost/CommandLine.h"
#include "patchhost/Diagnostics.h"
#include "patchhost/DisplayCheck.h"
#include "patchhost/EditorWindows.h"
#include "patchhost/ExitStatus.h"
#include "patchhost/KindsHelp.h"
#include "patchhost/MainWindow.h"
#include "patchhost/ModuleCall.h"
#include "patchhost/ModuleLoader.h"
#include "patchhost/ModuleSupervisor.h"
#include "patchhost/QuitSignals.h"
#include "patchhost/Screenshot.h"
#include "patchhost/SessionRecorder.h"
#include "patchhost/SettingsStore.h"
#include "patchhost/WindowPlacement.h"

namespace {

constexpr int defaultTimeoutMs = 30000;

// How long one call into the module may take in --list and --screenshot.
int callLimitMs(const Options& options)
{
    return options.timeoutMs > 0 ? options.timeoutMs : defaultTimeoutMs;
}

// How long a window may take to show a page before patchhost gives up on it: --timeout in
// --list and --screenshot, else PATCHHOST_SETTLE_MS, which shortens it for tests, so that a broken
// step fails at once.
int settleTimeoutMs(const Options& options)
{
    if (options.headless() && options.timeoutMs > 0)
        return options.timeoutMs;
    bool isNumber = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("PATCHHOST_SETTLE_MS", &isNumber);
    return isNumber && fromEnvironment > 0 ? fromEnvironment : defaultTimeoutMs;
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

// Opens the saved windows, then carries out each --open choice after the one before. Returns
// exitDone, or the status of the first choice whose page did not show: exitHostFailure when
// patchhost itself could not make a page's content, exitModuleFault when the module did not show
// it.
int openStartWindows(EditorWindows& windows, const HostCatalogue& catalogue,
                     const ComponentHost& componentHost, const std::vector<SavedWindow>& saved,
                     const std::vector<int>& choices)
{
    windows.restore(saved);
    for (int kind : choices) {
        const int failuresBefore = componentHost.failureCount();
        QWidget* window = windows.choose(kind);
        if (window && windows.settle(window, catalogue.find(kind)->pageNumber))
            continue;
        if (componentHost.failureCount() != failuresBefore) {
            reportError(QStringLiteral("the host could not make the content of editor kind %1's "
                                       "page, %2 (patchhost's failure, not the module's)")
                            .arg(kind)
                            .arg(componentHost.failure()));
            return exitHostFailure;
        }
        reportError(QStringLiteral("editor kind %1 did not show its page").arg(kind));
        return exitModuleFault;
    }
    return exitDone;
}

// Saves the current window into `file`, which messages name as `path`.
int takeScreenshot(EditorWindows& windows, const HostCatalogue& catalogue, const QString& path,
                   const QString& file)
{
    QWidget* window = windows.current();
    if (!window) {
        reportError(QStringLiteral("no editor window to capture: choose one with --open KIND"));
        return exitUsage;
    }
    // A restored window makes its page once the loop turns: captured as the user sees it then.
    if (!windows.settle(window, windows.currentTab(window))) {
        reportError(QStringLiteral("the editor window did not show its page"));
        return exitModuleFault;
    }
    QString error;
    const QSize pixels = inModuleCall("painting the window for the screenshot",
                                      [&] { return saveScreenshot(window, path, file, &error); });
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
    // A module may change the working directory: the screenshot goes where it was meant at start.
    const QString screenshotFile = options.screenshotPath.isEmpty()
                                       ? QString()
                                       : QFileInfo(options.screenshotPath).absoluteFilePath();
    // From here on the run goes on in a child process that this one watches (ModuleSupervisor.h).
    ModuleSupervisor supervisor(options.headless() ? callLimitMs(options) : 0);
    if (const std::optional<int> status = supervisor.parentStatus())
        return *status;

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
    QCoreApplication::setApplicationVersion(QStringLiteral(PATCHEDITOR_VERSION_STRING));
    const QString modulePath =
        options.modulePath.isEmpty() ? ModuleLoader::defaultPath() : options.modulePath;
    recordModule(modulePath);
    if (options.informationOnly) {
        const QString kinds = options.help ? editorKindsHelp(modulePath) : QString();
        // Qt's parser prints the text and ends the process itself.
        supervisor.finished();
        commandLine.showInformation(app, kinds);
    }
    if (!options.screenshotPath.isEmpty()) {
        QString problem = screenshotFormatProblem(options.screenshotPath);
        if (problem.isEmpty())
            problem = screenshotTargetProblem(options.screenshotPath);
        if (!problem.isEmpty()) {
            reportError(problem);
            return exitUsage;
        }
    }

    ModuleLoader module;
    if (!inModuleCall(moduleLoadingCall, [&] { return module.load(modulePath); })) {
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
    const SavedSession saved = store.load(catalogue);

    MainWindow mainWindow(catalogue, modulePath);
    EditorWindows windows(session.addOn(), catalogue, session.componentHost(),
                          mainWindow.hostFrame());
    windows.setSettleTimeout(settleTimeoutMs(options));
    // Placed before the windows it anchors open, so that they go beside where it will be.
    if (const QScreen* screen = mainWindow.screen())
        mainWindow.move(WindowPlacement::forMainWindow(screen->availableGeometry()));
    windows.setPlacementAnchor(&mainWindow);
    QObject::connect(&mainWindow, &MainWindow::editorChosen, &windows, &EditorWindows::choose);
    // Refused before any window opens: a session the user believes recorded is not run unrecorded.
    std::unique_ptr<SessionRecorder> recorder;
    if (!options.recordPath.isEmpty()) {
        recorder = std::make_unique<SessionRecorder>(options.recordPath, windows);
        if (!recorder->isOpen()) {
            reportError(QStringLiteral("cannot write the session to %1: %2")
                            .arg(options.recordPath, recorder->error()));
            return exitUsage;
        }
    }

    // A screenshot of an --open choice shows that window alone, as it opens.
    const std::vector<SavedWindow> restored =
        interactive || options.open.empty() ? saved.windows : std::vector<SavedWindow>();
    int status =
        openStartWindows(windows, catalogue, session.componentHost(), restored, options.open);
    const bool started = status == exitDone;
    if (started && interactive) {
        // The next choice opens the window closed last where it was left; the --open choices
        // have shown their own pages.
        windows.setLastClosed(saved.lastClosed);
        if (!store.refusal().isEmpty())
            mainWindow.showNotice(QStringLiteral("The settings file %1 is not used (%2): this "
                                                 "session's windows will not be saved.")
                                      .arg(store.path(), store.refusal()));
        // Only the user's session is saved: a screenshot leaves the settings as they were.
        const auto save = [&](const QWidget* closing) {
            const bool refusedBefore = !store.refusal().isEmpty();
            store.save(windows.snapshot(closing));
            if (!refusedBefore && !store.refusal().isEmpty())
                mainWindow.showNotice(QStringLiteral("The settings file %1 %2: this session's "
                                                     "windows are not saved over it.")
                                          .arg(store.path(), store.refusal()));
        };
        QObject::connect(&windows, &EditorWindows::windowClosing, &windows, save);
        // The main window takes the focus back from a closed editor window.
        QObject::connect(&windows, &EditorWindows::windowClosing, &mainWindow, [&] {
            QTimer::singleShot(0, &mainWindow, [&] {
                if (!QApplication::activeWindow())
                    mainWindow.activateWindow();
            });
        });
        // Saved while every window is still open: quitting closes them.
        QObject::connect(&windows, &EditorWindows::quitting, &windows, [&] { save(nullptr); });
        quitOnTerminationSignals();
        mainWindow.show();
        const ModuleCall session("the session's event loop");
        app.exec();
    } else if (started) {
        status = takeScreenshot(windows, catalogue, options.screenshotPath, screenshotFile);
    }

    windows.closeAll();
    const int useCount = session.finish();
    if (useCount != 0)
        reportWarning(QStringLiteral("the add-on's use count is %1 at exit, not 0").arg(useCount));
    return status;
}
