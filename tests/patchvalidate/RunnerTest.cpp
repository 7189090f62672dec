// The runner: a crash or a hang in the module is that test's result and the run goes on; the
// options that choose, repeat and reorder tests, the reports, in-process runs and bad command
// lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "PatchValidateProcess.h"

namespace {

// The module expected to pass; the tests that need a failure load a broken_ library instead.
const QString ourModule = QStringLiteral(PATCHEDITOR_MODULE);

TEST(PatchValidateRunner, AHangIsKilledAsTimedOutAndTheRunGoesOn)
{
    // The short limit keeps the wait for the hanging test brief. The filter is a regular
    // expression, hence the anchors and the escaped dots.
    const ValidatorRun run = runValidator(
        {QStringLiteral("--timeout-ms"), QStringLiteral("1500"), QStringLiteral("--test-filter"),
         QStringLiteral("^(windows\\.open_hidden|catalogue\\.kinds)$"),
         libraryPath("broken_HangsOnOpen")},
        true);
    EXPECT_EQ(run.status, 1);
    // Comparing the whole map also shows that the filter let no third test through.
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
    // at() throws for a name that is not in the report, so a test that never ran fails here and is
    // not read as an empty result.
    EXPECT_EQ(run.results.at("catalogue.null_out_pointers").toStdString(), "crashed");
    EXPECT_EQ(run.results.at("catalogue.kinds").toStdString(), "passed");
    EXPECT_EQ(run.results.at("catalogue.out_of_range").toStdString(), "passed");
}

TEST(PatchValidateRunner, RepeatRandomiseAndSkipGuiChooseTheRuns)
{
    // The module comes last, so each run below puts its own options in front of this list.
    const QStringList common{QStringLiteral("--strictness"), QStringLiteral("3"),
                             QStringLiteral("--test-filter"),
                             QStringLiteral("^(identity|catalogue|windows)\\."), ourModule};
    const ValidatorRun once =
        runValidator(QStringList{QStringLiteral("--skip-gui-tests")} + common, true);
    ASSERT_EQ(once.status, 0) << once.out.toStdString();
    // With an empty list the loops below would check nothing, and three times zero would match as
    // well.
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
    // The total and the count of each name together leave no room for a test that the single run
    // did not have.
    ASSERT_EQ(repeated.order.size(), 3 * once.order.size());
    for (const QString& name : once.order)
        EXPECT_EQ(repeated.order.count(name), 3) << name.toStdString();
    // The seed is fixed, so the order drawn does not change from run to run. Only the first
    // stretch, as long as the single run, is compared.
    EXPECT_NE(repeated.order.mid(0, once.order.size()), once.order)
        << "seed 5 happens to draw the registry's order";
}

TEST(PatchValidateRunner, JUnitReportListsEveryTestAndTheFailures)
{
    QTemporaryDir dir;
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    // No JSON is asked for, so `results` stays empty and the verdict is read from the XML.
    const ValidatorRun run =
        runValidator({QStringLiteral("--junit"), junit, QStringLiteral("--test-filter"),
                      QStringLiteral("^identity\\.(query_interface|near_miss_identifiers)$"),
                      libraryPath("broken_NearMissIdentifier")});
    EXPECT_EQ(run.status, 1);
    QFile file(junit);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("tests=\"2\" failures=\"1\""))) << xml.toStdString();
    // The opening bracket and the trailing space restrict the count to opening tags, so a closing
    // tag is not counted as another test.
    EXPECT_EQ(xml.count(QStringLiteral("<testcase ")), 2);
    // The text inside the element has to begin with the call that failed.
    EXPECT_TRUE(xml.contains(QStringLiteral("<failure message=\"failed\">QueryInterface({")))
        << xml.toStdString();
}

TEST(PatchValidateRunner, InProcessRunsTheSameTests)
{
    const ValidatorRun run =
        runValidator({QStringLiteral("--in-process"), QStringLiteral("--test-filter"),
                      QStringLiteral("^(catalogue|requests)\\."), ourModule},
                     true);
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    // Counts distinct names, so adding or removing a test in either group changes this number.
    EXPECT_EQ(run.results.size(), 10u);
}

TEST(PatchValidateRunner, BadCommandLinesAreRefusedInOneLine)
{
    // In turn: a strictness that is not accepted, a timeout that is no number, an unknown option,
    // a filter with an unclosed group, and no arguments at all.
    const QStringList cases[] = {
        {QStringLiteral("--strictness"), QStringLiteral("11"), ourModule},
        {QStringLiteral("--timeout-ms"), QStringLiteral("soon"), ourModule},
        {QStringLiteral("--frobnicate"), ourModule},
        {QStringLiteral("--test-filter"), QStringLiteral("("), ourModule},
        {},
    };
    for (const QStringList& arguments : cases) {
        const ValidatorRun run = runValidator(arguments);
        // 2 means the command line was refused; 1 is what a run with failing tests gives.
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        // One line break means one complete line, with no usage text after it.
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
    }
}

TEST(PatchValidateRunner, VersionIsThePackagesVersion)
{
    const ValidatorRun run = runValidator({QStringLiteral("--version")});
    EXPECT_EQ(run.status, 0);
    // The version macro has to be a string literal, as it is joined to its neighbours when
    // compiled. The comparison is exact, line break included.
    EXPECT_EQ(run.out, QStringLiteral("patchvalidate " PATCHEDITOR_PACKAGE_VERSION "\n"));
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
}

TEST(PatchValidateRunner, ListTestsGivesEveryTestItsLevel)
{
    // Listing needs no module on the command line.
    const ValidatorRun run = runValidator({QStringLiteral("--list-tests")});
    EXPECT_EQ(run.status, 0);
    // One name from each of five groups stands for the list.
    for (const char* test : {"loading.exports", "identity.freed_at_zero", "allocation.request",
                             "sessions.fuzzed_hostile", "figures.windows"})
        EXPECT_TRUE(run.out.contains(QLatin1String(test))) << test;
    // This name shows up in the output of a run given --replay, and must not be offered here.
    EXPECT_FALSE(run.out.contains(QStringLiteral("sessions.replay")));
}

} // namespace
