// The demo host with a module that misbehaves (FaultyModule.cpp): each fault is blamed on the
// module, naming it and the call it was in, with exit status 4; nothing is left running; and what
// a module may do to the process it shares (ask the application to exit, change the working
// directory, claim a catalogue no menu can hold) does not change what the host does.
#include <csignal>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "PatchHostProcess.h"

namespace {

constexpr int exitModuleFault = 4;

QString faultyModule(const char* fault)
{
    return QStringLiteral(FAULTY_MODULE_FOLDER "/libfaulty_%1.so").arg(QLatin1String(fault));
}

// How a segmentation fault in `site` is reported.
QString crashedIn(const QString& site)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps the crash to itself, reports it and ends the process with status 1.
    (void)site;
    return QStringLiteral("ended the process (exit status 1)");
#else
    return QStringLiteral("crashed (signal 11, Segmentation fault) in ") + site;
#endif
}

struct Fault {
    const char* module;
    QStringList arguments;
    // The one line patchhost writes: "patchhost: " and this, %1 standing for the module's path.
    QString starts;
    QString ends;
    // Text the line must not hold.
    QString never = QStringLiteral("\n");
};

TEST(PatchHostWithAFaultyModule, NamesTheModuleAndTheCallAndExitsWith4)
{
    const QString shot = QStringLiteral("{shot}");
    const QString theModule = QStringLiteral("the module %1 ");
    const Fault faults[] = {
        {"CrashInRelease",
         {"--list"},
         theModule + crashedIn(QStringLiteral("its own code")),
         " during Release"},
        // The host crashes reading what the module gave it: the report says where.
        {"DanglingDescriptorTitle",
         {"--list"},
         theModule + crashedIn({}),
         " during CreateEditorDescriptor(1)",
         "its own code"},
        {"ThrowInCreateEditorWindow",
         {"--open", "1", "--screenshot", shot},
         theModule + "threw std::runtime_error (\"no window today\") during CreateEditorWindow(1)",
         {}},
        {"HangInGetEditorCount",
         {"--list", "--timeout", "500"},
         theModule + "did not return from GetEditorCount within 500 ms (--timeout); patchhost "
                     "stopped it",
         {}},
        {"HangInTheLoop",
         {"--open", "1", "--screenshot", shot, "--timeout", "500"},
         theModule + "did not return from the event loop (while the window shows its page) within "
                     "500 ms",
         {}},
        // Its window never asks for its page's content, so the page never shows: the module's
        // fault, not a wrong argument.
        {"NeverAsksForContent",
         {"--open", "1", "--screenshot", shot, "--timeout", "500"},
         "editor kind 1 did not show its page",
         {}},
        // The exit status is the module's, 0 unless a sanitizer's leak check changed it.
        {"ExitInCreateEditorWindow",
         {"--open", "1", "--screenshot", shot},
         theModule + "ended the process (exit status ",
         ") during CreateEditorWindow(1)"},
        {"QuickExitInGetEditorCount",
         {"--list"},
         theModule + "ended the process (exit status 0) during GetEditorCount",
         {}},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.module);
        QTemporaryDir dir;
        const QString module = faultyModule(fault.module);
        const QString shotPath = dir.filePath(QStringLiteral("shot.png"));
        QStringList arguments{"--module", module, "--settings", dir.filePath("s.ini")};
        if (fault.arguments.contains(QStringLiteral("--list")))
            arguments = QStringList{"--module", module};
        for (const QString& argument : fault.arguments)
            arguments << (argument == shot ? shotPath : argument);

        const PatchHostRun run = runPatchHost(arguments);

        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, exitModuleFault) << run.err.toStdString();
        const QStringList lines = run.hostErrorLines();
        ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(
            lines.first().startsWith(QStringLiteral("patchhost: ") + fault.starts.arg(module)))
            << lines.first().toStdString();
        EXPECT_TRUE(lines.first().endsWith(fault.ends)) << lines.first().toStdString();
        EXPECT_FALSE(lines.first().contains(fault.never)) << lines.first().toStdString();
        EXPECT_FALSE(QFile::exists(shotPath));
    }
}

// The catalogue is read up to what a menu can hold, and what was cut is said once.
TEST(PatchHostWithAFaultyModule, ACatalogueOfEveryNumberIsBoundAndSaidSoOnce)
{
    const QString bound = QStringLiteral("patchhost: warning: the module claims 2147483647 editor "
                                         "kinds; patchhost reads the first 1000, more than any "
                                         "menu can offer");
    const struct {
        const char* module;
        int rows;
        QStringList warnings;
    } cases[] = {
        {"ClaimsEveryKind",
         6,
         {bound, "patchhost: warning: the module gave no descriptor for editor kinds 7, 8, 9, 10, "
                 "11, 12, 13, 14, 15, 16 and 984 more"}},
        {"DescribesEveryKind", 1000, {bound}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        const PatchHostRun run = runPatchHost({"--module", faultyModule(c.module), "--list"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.left(2000).toStdString();
        EXPECT_EQ(run.out.count(QLatin1Char('\n')), 1 + c.rows);
        EXPECT_EQ(run.hostErrorLines(), c.warnings);
    }
}

// QCoreApplication::exit() from the module ends every QEventLoop at once until exec() runs
// again: the wait for the page is not one of them.
TEST(PatchHostWithAFaultyModule, AnApplicationExitAskedByTheModuleDoesNotCutTheWaitShort)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("shot.png"));
    const PatchHostRun run =
        runPatchHost({"--module", faultyModule("ExitsTheApplication"), "--settings",
                      dir.filePath("s.ini"), "--open", "1", "--screenshot", shot});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.hostErrorLines().isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(shot));
}

// The screenshot named relative to the folder patchhost started in goes there, though the
// module has moved the process elsewhere.
TEST(PatchHostWithAFaultyModule, AWorkingDirectoryChangedByTheModuleDoesNotMoveTheScreenshot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("start")));
    const QString start = dir.filePath(QStringLiteral("start"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(start));
    const PatchHostRun run = runPatchHost({"--module", faultyModule("ChangesFolder"), "--settings",
                                           "s.ini", "--open", "1", "--screenshot", "shot.png"});
    QDir::setCurrent(previous);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(start + QStringLiteral("/shot.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("shot.png"))));
    EXPECT_TRUE(run.out.contains(QStringLiteral("saved shot.png"))) << run.out.toStdString();
}

// The children of `pid`, from /proc.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isNumber = false;
        const qint64 process = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold spaces, the last ")" ends it.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            children << process;
    }
    return children;
}

bool gone(qint64 pid)
{
    const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
    QDeadlineTimer deadline(5000);
    // A zombie still has its entry until reaped: its state is Z.
    while (!deadline.hasExpired()) {
        QFile file(stat);
        if (!file.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = file.readAll();
        if (line.mid(line.lastIndexOf(')') + 2, 1) == "Z")
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The module runs in a process of patchhost's own: ended from outside, by a signal to
// patchhost or by a kill, patchhost leaves no process of it running.
TEST(PatchHostWithAFaultyModule, NothingIsLeftRunningWhenPatchHostIsEndedDuringAHang)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "terminated" : "killed");
        QProcess host;
        host.setProcessEnvironment(patchHostEnvironment());
        host.start(
            QStringLiteral(PATCHHOST_PROGRAM),
            {"--module", faultyModule("HangInGetEditorCount"), "--list", "--timeout", "60000"});
        ASSERT_TRUE(host.waitForStarted());
        QList<qint64> children;
        QDeadlineTimer deadline(10000);
        while (children.isEmpty() && !deadline.hasExpired()) {
            QThread::msleep(20);
            children = childrenOf(host.processId());
        }
        ASSERT_EQ(children.size(), 1);

        ::kill(pid_t(host.processId()), signal);
        ASSERT_TRUE(host.waitForFinished(10000));

        EXPECT_EQ(host.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(host.exitCode(), signal);
        EXPECT_TRUE(gone(children.first()));
    }
}

} // namespace
