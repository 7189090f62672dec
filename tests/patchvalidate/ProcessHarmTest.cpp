// Modules that end, crash, forge or damage the process they are loaded in get no verdict they did
// not earn: each is run on the check it meets first, and the exit status, the result in the report
// and its message say what happened. In process, the report still says when the run ended early;
// and after a timeout or an interrupt no process of the run is left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <ostream>

#include "PatchValidateProcess.h"

namespace {

struct Harm {
    const char* library;
    const char* check;
    const char* result;
    // What the result's message says.
    const char* said;
};

void PrintTo(const Harm& harm, std::ostream* out)
{
    *out << harm.library << " on " << harm.check;
}

ValidatorRun validateOne(const QString& module, const char* check,
                         const QStringList& more = QStringList())
{
    return runValidator(more + QStringList{QStringLiteral("--seed"), QStringLiteral("1"),
                                           QStringLiteral("--strictness"), QStringLiteral("5"),
                                           QStringLiteral("--timeout-ms"), QStringLiteral("20000"),
                                           QStringLiteral("--test-filter"),
                                           QLatin1Char('^') +
                                               QRegularExpression::escape(QLatin1String(check)) +
                                               QLatin1Char('$'),
                                           module},
                        true);
}

class HarmfulModule : public testing::TestWithParam<Harm> {};

TEST_P(HarmfulModule, GetsTheVerdictOfWhatItDid)
{
    const Harm& harm = GetParam();
    const QString check = QLatin1String(harm.check);
    const ValidatorRun run = validateOne(libraryPath(harm.library), harm.check);
    EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.errors.toStdString();
    EXPECT_TRUE(run.report.value(QStringLiteral("complete")).toBool());
    ASSERT_EQ(run.results.count(check), 1u) << run.out.toStdString() << run.errors.toStdString();
    EXPECT_EQ(run.results.at(check), QLatin1String(harm.result)) << run.out.toStdString();
    EXPECT_TRUE(run.messages.at(check).contains(QLatin1String(harm.said)))
        << run.messages.at(check).toStdString();
    // Counted under its own outcome in the report, not folded into the failures.
    EXPECT_EQ(run.report.value(QLatin1String(harm.result)).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Validator, HarmfulModule,
    testing::Values(
        // Ending the process where a host asks for a window is no pass, whatever the status.
        Harm{"broken_ExitsInWindow", "windows.open_hidden", "crashed",
             "before the check reported a result: the module ended the process"},
        Harm{"broken_QuickExitsInWindow", "windows.open_hidden", "crashed",
             "before the check reported a result: the module ended the process"},
        Harm{"broken_SegfaultHandlerExits", "windows.open_hidden", "crashed",
             "before the check reported a result: the module ended the process"},
        // A result written on every descriptor before _exit(0) is not heard.
        Harm{"broken_ForgesReport", "windows.open_hidden", "crashed",
             "before the check reported a result: the module ended the process"},
        // A host process reports its verdict; one that ends without it did not get through.
        Harm{"broken_ExitsInWindow", "process.no_qapplication", "failed",
             "before it reported a verdict"},
        Harm{"broken_FatalHandlerExits", "process.no_qapplication", "failed",
             "a host with no application object ended with status 0 before it reported a verdict"},
        // SIGCHLD ignored by the module: the host process's crash is still seen, and the change
        // itself is named.
        Harm{"broken_IgnoresChildSignals", "process.no_qapplication", "failed",
             "a host with no application object was killed by signal 6"},
        Harm{"broken_IgnoresChildSignals", "catalogue.kinds", "failed",
             "signal dispositions were changed (SIGCHLD from default to ignored)"},
        // Blocks that glibc maps on their own count in the heap figure.
        Harm{"broken_LeaksLargeBlocks", "identity.freed_at_zero", "failed", "the heap grew by"},
        Harm{"broken_AlarmInFactory", "catalogue.kinds", "failed",
             "the process was left changed: an alarm was left pending"},
        Harm{"broken_BlocksSignals", "catalogue.kinds", "failed",
             "the signal mask was changed (SIGHUP blocked"},
        Harm{"broken_ChangesDirectory", "catalogue.kinds", "failed",
             "the working directory was changed from "},
        Harm{"broken_MasksFileCreation", "catalogue.kinds", "failed",
             "the file creation mask was changed from "},
        Harm{"broken_ChangesEnvironment", "catalogue.kinds", "failed",
             "the environment was changed (QT_SCALE_FACTOR)"},
        Harm{"broken_LeaksDescriptor", "catalogue.kinds", "failed", "descriptors were left open"},
        Harm{"broken_LeavesThread", "catalogue.kinds", "failed", "1 threads were left running"},
        Harm{"broken_LeavesDaemon", "catalogue.kinds", "failed",
             "1 child processes were left running"},
        // The helper holds the pipes open: the result that arrived counts, and no timeout.
        Harm{"broken_HelperHoldsPipes", "catalogue.kinds", "failed",
             "1 child processes were left running"},
        // The check passed; the abort came as the process ended, in the module's destructor.
        Harm{"broken_AbortsAtUnload", "catalogue.kinds", "crashed",
             "the check passed, then its process was killed by signal 6 (Aborted) in the "
             "module's code (libbroken_AbortsAtUnload.so+0x"}),
    [](const testing::TestParamInfo<Harm>& info) {
        return brokenCaseName(info.param.library, info.param.check);
    });

// A module that asks for memory without end meets the limit (bad_alloc) long before the machine's
// memory, in a child and in process; the sanitizers reserve more address space than the limit,
// so their builds run without one.
TEST(HarmfulModuleMemory, MeetsTheLimit)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "no memory limit in sanitizer builds";
#endif
    for (const QStringList& mode : {QStringList(), QStringList{QStringLiteral("--in-process")}}) {
        const ValidatorRun run =
            validateOne(libraryPath("broken_GrowsWithoutEnd"), "windows.open_hidden", mode);
        EXPECT_EQ(run.status, 1) << mode.join(' ').toStdString();
        ASSERT_EQ(run.results.count(QStringLiteral("windows.open_hidden")), 1u)
            << run.out.toStdString() << run.errors.toStdString();
        EXPECT_EQ(run.results.at(QStringLiteral("windows.open_hidden")), QStringLiteral("failed"));
        EXPECT_TRUE(run.messages.at(QStringLiteral("windows.open_hidden")).contains("bad_alloc"))
            << run.out.toStdString();
    }
}

// Closing every descriptor it did not open takes the validator's report channel: said as such,
// not as an exit of the module's.
TEST(HarmfulModuleDescriptors, ClosingTheReportChannelIsNamed)
{
    const ValidatorRun run =
        validateOne(libraryPath("broken_ClosesDescriptors"), "catalogue.kinds");
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(run.report.value(QStringLiteral("loaded")).toBool());
    EXPECT_TRUE(run.report.value(QStringLiteral("load_error"))
                    .toString()
                    .contains(QStringLiteral("closed or replaced the validator's report channel")))
        << run.errors.toStdString();
}

// The daemon a module starts is ended with the check that found it.
TEST(HarmfulModuleDaemon, IsEndedWithTheCheck)
{
    QTemporaryDir dir;
    const QString pids = dir.filePath(QStringLiteral("pids"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BROKEN_DAEMON_PIDS"), pids);
    const ValidatorRun run = runValidator({QStringLiteral("--test-filter"),
                                           QStringLiteral("^catalogue\\.(kinds|out_of_range)$"),
                                           libraryPath("broken_LeavesDaemon")},
                                          true, environment);
    EXPECT_EQ(run.status, 1);
    QFile file(pids);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList started =
        QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GE(started.size(), 2);
    for (const QString& pid : started)
        EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(pid)))
            << "daemon " << pid.toStdString() << " is still running";
}

// The module named is the module loaded: a bare name is the file in the working directory, not
// one the library path finds.
TEST(ModuleNamed, IsTheFileGivenNotOneOnTheLibraryPath)
{
    QTemporaryDir here;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(libraryPath("broken_NullOutCrash"), here.filePath("libnamed.so")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PATCHEDITOR_MODULE), elsewhere.filePath("libnamed.so")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), elsewhere.path());
    const ValidatorRun run = runValidatorIn(here.path(),
                                            {QStringLiteral("--test-filter"),
                                             QStringLiteral("^catalogue\\.null_out_pointers$"),
                                             QStringLiteral("libnamed.so")},
                                            true, environment);
    EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.errors.toStdString();
    EXPECT_EQ(run.results.at(QStringLiteral("catalogue.null_out_pointers")),
              QStringLiteral("crashed"));
}

// The processes still running whose command line holds every one of `needles`.
QStringList processesNaming(const QStringList& needles)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (pid.toInt() <= 0 || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray arguments = cmdline.readAll();
        if (std::all_of(needles.begin(), needles.end(), [&](const QString& needle) {
                return arguments.contains(needle.toLocal8Bit());
            }))
            found << pid;
    }
    return found;
}

// A module copied under a name of its own, so that its processes are told from any other test's.
QString ownCopy(const QTemporaryDir& dir, const char* library)
{
    const QString copy = dir.filePath(QStringLiteral("libown_%1.so").arg(QLatin1String(library)));
    QFile::copy(libraryPath(library), copy);
    return copy;
}

// The host process of a check that times out, in a process group of its own, goes with it.
TEST(RunProcesses, NoneIsLeftAfterATimeout)
{
    QTemporaryDir dir;
    const QString module = ownCopy(dir, "broken_HangsOnOpen");
    const ValidatorRun run = runValidator({QStringLiteral("--timeout-ms"), QStringLiteral("1500"),
                                           QStringLiteral("--strictness"), QStringLiteral("3"),
                                           QStringLiteral("--test-filter"),
                                           QStringLiteral("^process\\.exit_with_workers$"), module},
                                          true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.results.at(QStringLiteral("process.exit_with_workers")),
              QStringLiteral("timed out"));
    EXPECT_EQ(processesNaming({module}), QStringList());
}

// Ctrl+C ends the run and every process of it; the report says the run was interrupted.
TEST(RunProcesses, NoneIsLeftAfterAnInterrupt)
{
    QTemporaryDir dir;
    const QString module = ownCopy(dir, "broken_HangsOnOpen");
    const QString report = dir.filePath(QStringLiteral("report.json"));
    QProcess validator;
    validator.start(QStringLiteral(PATCHVALIDATE),
                    {QStringLiteral("--json"), report, QStringLiteral("--strictness"),
                     QStringLiteral("3"), QStringLiteral("--test-filter"),
                     QStringLiteral("^process\\.exit_with_workers$"), module});
    ASSERT_TRUE(validator.waitForStarted());
    // Once the host process under the check's process has started.
    const QStringList host{QStringLiteral("--host-process"), module};
    for (int i = 0; i < 600 && processesNaming(host).isEmpty(); ++i)
        QThread::msleep(50);
    ASSERT_FALSE(processesNaming(host).isEmpty());
    kill(pid_t(validator.processId()), SIGINT);
    ASSERT_TRUE(validator.waitForFinished(30000));
    EXPECT_EQ(validator.exitCode(), 130);
    EXPECT_EQ(processesNaming({module}), QStringList());
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_FALSE(written.value(QStringLiteral("complete")).toBool());
    EXPECT_EQ(written.value(QStringLiteral("ended_early")).toString(),
              QStringLiteral("interrupted"));
}

struct InProcessEnd {
    const char* library;
    const char* check;
    const char* endedEarly;
    // The check's result in the report; null: no result could be written.
    const char* result;
};

void PrintTo(const InProcessEnd& end, std::ostream* out)
{
    *out << end.library;
}

class InProcessRunEndedEarly : public testing::TestWithParam<InProcessEnd> {};

// The report of the run before is replaced at the start, so what is left names this module and
// says the run did not finish; where the validator can still act, it says why, with status 1.
TEST_P(InProcessRunEndedEarly, LeavesNoSuccessAndNoOlderReport)
{
    const InProcessEnd& end = GetParam();
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.json"));
    const QString check =
        QLatin1Char('^') + QRegularExpression::escape(QLatin1String(end.check)) + QLatin1Char('$');
    ASSERT_EQ(runValidator({QStringLiteral("--json"), report, QStringLiteral("--test-filter"),
                            check, QStringLiteral(PATCHEDITOR_MODULE)})
                  .status,
              0);
    const ValidatorRun run =
        runValidator({QStringLiteral("--json"), report, QStringLiteral("--in-process"),
                      QStringLiteral("--timeout-ms"), QStringLiteral("1000"),
                      QStringLiteral("--test-filter"), check, libraryPath(end.library)});
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(written.value(QStringLiteral("module")).toString(), libraryPath(end.library));
    EXPECT_FALSE(written.value(QStringLiteral("complete")).toBool());
    // Where the validator could still act, the check that was running is in the report as it
    // ended; after _exit(0) the report is the one written at the start, with no check in it.
    const QJsonArray checks = written.value(QStringLiteral("tests")).toArray();
    if (end.result) {
        ASSERT_EQ(checks.size(), 1);
        EXPECT_EQ(checks.at(0)[QStringLiteral("name")].toString(), QLatin1String(end.check));
        EXPECT_EQ(checks.at(0)[QStringLiteral("result")].toString(), QLatin1String(end.result));
    } else {
        EXPECT_TRUE(checks.isEmpty());
    }
    EXPECT_TRUE(written.value(QStringLiteral("ended_early"))
                    .toString()
                    .contains(QLatin1String(end.endedEarly)))
        << written.value(QStringLiteral("ended_early")).toString().toStdString();
    // _exit(0) leaves the validator nothing to act with: the status stays the module's.
    if (end.result) {
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.errors.contains(QLatin1String(end.endedEarly))) << run.errors.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Validator, InProcessRunEndedEarly,
    testing::Values(InProcessEnd{"broken_ExitsInWindow", "windows.open_hidden",
                                 "the process was ended during windows.open_hidden (exit() called "
                                 "from the module)",
                                 "crashed"},
                    InProcessEnd{"broken_HangsOnOpen", "windows.open_hidden",
                                 "windows.open_hidden did not end within 1000 ms", "timed out"},
                    InProcessEnd{"broken_QuickExitsInWindow", "windows.open_hidden",
                                 "the run had not finished", nullptr}),
    [](const testing::TestParamInfo<InProcessEnd>& info) {
        return std::string(info.param.library).substr(7);
    });

// In process, a module that changes the working directory or the file creation mask neither
// moves the report (given relative to where the run started) nor makes it unreadable; the change
// is the check's failure.
TEST(InProcessRun, ReportStaysWhereAndAsItWasAsked)
{
    for (const char* library : {"broken_ChangesDirectory", "broken_MasksFileCreation"}) {
        QTemporaryDir dir;
        const ValidatorRun run = runValidatorIn(
            dir.path(), {QStringLiteral("--in-process"), QStringLiteral("--json"),
                         QStringLiteral("report.json"), QStringLiteral("--test-filter"),
                         QStringLiteral("^catalogue\\.kinds$"), libraryPath(library)});
        EXPECT_EQ(run.status, 1) << library << run.errors.toStdString();
        QFile file(dir.filePath(QStringLiteral("report.json")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << library;
        EXPECT_TRUE(file.permissions() & QFileDevice::ReadOther) << library;
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(written.value(QStringLiteral("failed")).toInt(), 1) << library;
        EXPECT_TRUE(written.value(QStringLiteral("complete")).toBool()) << library;
    }
}

} // namespace
