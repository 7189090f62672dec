// The runner: a crash or a hang in the module is that test's result and the run goes on; the
// options that choose, repeat and reorder tests, the reports, in-process runs and bad command
// lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include "PatchValidateProcess.h"

namespace {

const QString ourModule = QStringLiteral(PATCHEDITOR_MODULE);

TEST(PatchValidateRunner, AHangIsKilledAsTimedOutAndTheRunGoesOn)
{
    const ValidatorRun run = runValidator(
        {QStringLiteral("--timeout-ms"), QStringLiteral("1500"), QStringLiteral("--test-filter"),
         QStringLiteral("^(windows\\.open_hidden|catalogue\\.kinds)$"),
         libraryPath("broken_HangsOnOpen")},
        true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.results, (std::map<QString, QString>{{"catalogue.kinds", "passed"},
                                                       {"windows.open_hidden", "timed out"}}));
}

TEST(PatchValidateRunner, ACrashIsThatTestsResultAndTheRunGoesOn)
{
    const ValidatorRun run =
        runValidator({QStringLiteral("--test-filter"), QStringLiteral("^catalogue\\."),
                      libraryPath("broken_NullOutCrash")},
                     true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.results.at("catalogue.null_out_pointers").toStdString(), "crashed");
    EXPECT_EQ(run.results.at("catalogue.kinds").toStdString(), "passed");
    EXPECT_EQ(run.results.at("catalogue.out_of_range").toStdString(), "passed");
}

TEST(PatchValidateRunner, RepeatRandomiseAndSkipGuiChooseTheRuns)
{
    const QStringList common{QStringLiteral("--strictness"), QStringLiteral("3"),
                             QStringLiteral("--test-filter"),
                             QStringLiteral("^(identity|catalogue|windows)\\."), ourModule};
    const ValidatorRun once =
        runValidator(QStringList{QStringLiteral("--skip-gui-tests")} + common, true);
    ASSERT_EQ(once.status, 0) << once.out.toStdString();
    ASSERT_FALSE(once.order.isEmpty());
    for (const QString& name : once.order)
        EXPECT_FALSE(name.startsWith(QStringLiteral("windows."))) << name.toStdString();

    const ValidatorRun repeated =
        runValidator(QStringList{QStringLiteral("--repeat"), QStringLiteral("3"),
                                 QStringLiteral("--randomise"), QStringLiteral("--seed"),
                                 QStringLiteral("5"), QStringLiteral("--skip-gui-tests")} +
                         common,
                     true);
    ASSERT_EQ(repeated.status, 0);
    ASSERT_EQ(repeated.order.size(), 3 * once.order.size());
    for (const QString& name : once.order)
        EXPECT_EQ(repeated.order.count(name), 3) << name.toStdString();
    EXPECT_NE(repeated.order.mid(0, once.order.size()), once.order)
        << "seed 5 happens to draw the registry's order";
}

TEST(PatchValidateRunner, JUnitReportListsEveryTestAndTheFailures)
{
    QTemporaryDir dir;
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    const ValidatorRun run =
        runValidator({QStringLiteral("--junit"), junit, QStringLiteral("--test-filter"),
                      QStringLiteral("^identity\\.(query_interface|near_miss_identifiers)$"),
                      libraryPath("broken_NearMissIdentifier")});
    EXPECT_EQ(run.status, 1);
    QFile file(junit);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("tests=\"2\" failures=\"1\""))) << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("<testcase ")), 2);
    EXPECT_TRUE(xml.contains(QStringLiteral("<failure message=\"failed\">QueryInterface({")))
        << xml.toStdString();
}

// In-process, the same tests run, in the same order, and none fails (those that measure the heap
// are skipped there); and they do run in the validator's own process, where a module that crashes
// takes the run with it instead of being one test's result.
TEST(PatchValidateRunner, InProcessRunsTheSameTests)
{
    const QStringList selected{QStringLiteral("--test-filter"),
                               QStringLiteral("^(catalogue|requests)\\."), ourModule};
    const ValidatorRun here =
        runValidator(QStringList{QStringLiteral("--in-process")} + selected, true);
    EXPECT_EQ(here.status, 0) << here.out.toStdString();
    EXPECT_EQ(here.results.size(), 10u);
    const ValidatorRun isolated = runValidator(selected, true);
    EXPECT_EQ(isolated.status, 0) << isolated.out.toStdString();
    EXPECT_EQ(here.order, isolated.order);

    const QStringList crashing{QStringLiteral("--test-filter"),
                               QStringLiteral("^catalogue\\.null_out_pointers$"),
                               libraryPath("broken_NullOutCrash")};
    const ValidatorRun crashedHere =
        runValidator(QStringList{QStringLiteral("--in-process")} + crashing, true);
    EXPECT_NE(crashedHere.status, 0);
    EXPECT_EQ(crashedHere.results.count(QStringLiteral("catalogue.null_out_pointers")), 0u)
        << "the run outlived the crash, so the test did not run in its process";
    EXPECT_EQ(runValidator(crashing, true).results.at("catalogue.null_out_pointers").toStdString(),
              "crashed");
}

TEST(PatchValidateRunner, BadCommandLinesAreRefusedInOneLine)
{
    const QStringList cases[] = {
        {QStringLiteral("--strictness"), QStringLiteral("11"), ourModule},
        {QStringLiteral("--timeout-ms"), QStringLiteral("soon"), ourModule},
        {QStringLiteral("--frobnicate"), ourModule},
        {QStringLiteral("--test-filter"), QStringLiteral("("), ourModule},
        {},
    };
    for (const QStringList& arguments : cases) {
        const ValidatorRun run = runValidator(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
    }
}

TEST(PatchValidateRunner, VersionIsThePackagesVersion)
{
    const ValidatorRun run = runValidator({QStringLiteral("--version")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QStringLiteral("patchvalidate " PATCHEDITOR_PACKAGE_VERSION "\n"));
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
}

// Each line between the heading and the closing note names a test, its group and its level (1 to
// 10, what --strictness takes); the replay, which runs only when asked for, is not listed.
TEST(PatchValidateRunner, ListTestsGivesEveryTestItsLevel)
{
    const ValidatorRun run = runValidator({QStringLiteral("--list-tests")});
    EXPECT_EQ(run.status, 0);
    std::map<QString, int> levels;
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    for (const QString& line : lines.mid(1, lines.size() - 2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(fields.size(), 3) << line.toStdString();
        bool number = false;
        const int level = fields.at(2).toInt(&number);
        EXPECT_TRUE(number && level >= 1 && level <= 10) << line.toStdString();
        EXPECT_TRUE(fields.at(0).startsWith(fields.at(1) + QLatin1Char('.'))) << line.toStdString();
        levels[fields.at(0)] = level;
    }
    const std::map<QString, int> known = {{"loading.factory", 1},         {"loading.exports", 7},
                                          {"identity.freed_at_zero", 3},  {"allocation.request", 5},
                                          {"sessions.fuzzed_hostile", 4}, {"figures.windows", 6}};
    for (const auto& [test, level] : known) {
        ASSERT_EQ(levels.count(test), 1u) << test.toStdString();
        EXPECT_EQ(levels.at(test), level) << test.toStdString();
    }
    EXPECT_EQ(levels.count(QStringLiteral("sessions.replay")), 0u);
}

} // namespace
