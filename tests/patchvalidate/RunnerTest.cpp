// The runner: a crash or a hang in the module is that test's result and the run goes on; the
// options that choose, repeat and reorder tests, the reports, in-process runs and bad command
// lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include "PatchValidateProcess.h"

namespace {

// The module expected to pass; the tests that need a failure load a broken_ library instead.
const QString ourModule = QStringLiteral(PATCHEDITOR_MODULE);

// A session file in `dir` holding `text`.
QString writeSession(const QTemporaryDir& dir, const char* text)
{
    const QString path = dir.filePath(QStringLiteral("session.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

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
    // The failure's first line is its summary.
    const QRegularExpression summary(
        QStringLiteral("<failure message=\"QueryInterface\\(\\{[^\"\n]*E_NOINTERFACE\">"));
    EXPECT_TRUE(xml.contains(summary)) << xml.toStdString();
}

// A report path that cannot be written ends the run at once with status 4 and one line, before
// any check runs.
TEST(PatchValidateRunner, AReportThatCannotBeWrittenEndsTheRunAtOnce)
{
    QTemporaryDir dir;
    const QString cases[] = {QStringLiteral("/dev/full"), dir.path(),
                             dir.filePath(QStringLiteral("missing/report.json"))};
    for (const char* option : {"--json", "--junit"}) {
        for (const QString& path : cases) {
            const ValidatorRun run =
                runValidator({QLatin1String(option), path, QStringLiteral("--test-filter"),
                              QStringLiteral("^catalogue\\.kinds$"), ourModule});
            EXPECT_EQ(run.status, 4) << option << " " << path.toStdString();
            EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains(QStringLiteral("cannot write ") + path))
                << run.errors.toStdString();
            EXPECT_FALSE(run.out.contains(QStringLiteral("catalogue.kinds")))
                << run.out.toStdString();
        }
    }
}

// A module that cannot be loaded still gets both reports, saying so, as CI systems expect one.
TEST(PatchValidateRunner, AModuleThatCannotBeLoadedStillGetsItsReports)
{
    QTemporaryDir dir;
    const QString junit = dir.filePath(QStringLiteral("report.xml"));
    const ValidatorRun run =
        runValidator({QStringLiteral("--junit"), junit, libraryPath("broken_NullFactory")}, true);
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(run.report.value(QStringLiteral("loaded")).toBool(true));
    EXPECT_EQ(run.report.value(QStringLiteral("load_error")).toString(),
              QStringLiteral("ardo5_factory returned null"));
    EXPECT_TRUE(run.results.empty());
    QFile file(junit);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<error message=\"cannot load the module: ardo5_factory returned null\">")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("errors=\"1\""))) << xml.toStdString();
}

// The report names the validator and each check's level, counts crashes apart from failures, and
// when one fault makes many checks crash it leads with the first failure, and each crash says
// whose code it came in (or, in a sanitizer build, that the sanitizer ended it).
TEST(PatchValidateRunner, TheReportLeadsWithTheFirstCause)
{
    const ValidatorRun run = runValidator(
        {QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--test-filter"),
         QStringLiteral("^(identity\\.window_references|windows\\.|catalogue\\.kinds)"),
         libraryPath("broken_WindowReleasesAddOn")},
        true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.report.value(QStringLiteral("validator")).toString(),
              QStringLiteral("patchvalidate " PATCHEDITOR_PACKAGE_VERSION));
    const QJsonObject first = run.report.value(QStringLiteral("first_cause")).toObject();
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(),
              QStringLiteral("identity.window_references"));
    EXPECT_EQ(first.value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("First cause: identity.window_references failed: ")))
        << run.out.toStdString();
    int crashed = 0;
    for (const auto& [check, result] : run.results) {
        if (result != QStringLiteral("crashed"))
            continue;
        ++crashed;
        const QString& message = run.messages.at(check);
        // A sanitizer build reports the use after free itself.
        EXPECT_TRUE(message.contains(QStringLiteral(" in the module's code (")) ||
                    message.contains(QStringLiteral(" in the validator's host (")) ||
                    message.contains(QStringLiteral("a sanitizer found an error")))
            << check.toStdString() << ": " << message.toStdString();
    }
    EXPECT_GE(crashed, 2);
    EXPECT_EQ(run.report.value(QStringLiteral("crashed")).toInt(), crashed);
    EXPECT_EQ(run.report.value(QStringLiteral("failed")).toInt(), 1);
    for (const QJsonValue& check : run.report.value(QStringLiteral("tests")).toArray()) {
        const int level = check[QStringLiteral("level")].toInt();
        EXPECT_TRUE(level >= 1 && level <= 5)
            << check[QStringLiteral("name")].toString().toStdString();
    }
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
    EXPECT_EQ(here.results.size(), 13u);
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
        // Nesting beyond the matcher's bound, where a backtracking matcher's stack would overflow.
        {QStringLiteral("--test-filter"),
         QString(30000, QLatin1Char('(')) + QString(30000, QLatin1Char(')')), ourModule},
        // Nothing selected: by a name no check has, by a pattern that backtracks without end in a
        // naive matcher, by a level below every check the filter names.
        {QStringLiteral("--test-filter"), QStringLiteral("^no\\.such_check$"), ourModule},
        {QStringLiteral("--test-filter"), QStringLiteral("((.+)+)+zzz"), ourModule},
        {QStringLiteral("--test-filter"), QStringLiteral("(.*)*zzz"), ourModule},
        {QStringLiteral("--strictness"), QStringLiteral("1"), QStringLiteral("--test-filter"),
         QStringLiteral("^loading\\.exports$"), ourModule},
        {},
    };
    for (const QStringList& arguments : cases) {
        const ValidatorRun run = runValidator(arguments);
        EXPECT_EQ(run.status, 3) << arguments.join(' ').toStdString();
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

// A session or fuzz input that cannot be read or parsed is neither a usage error nor a module
// that cannot be loaded.
TEST(PatchValidateRunner, UnreadableAndMalformedFilesHaveAStatusOfTheirOwn)
{
    QTemporaryDir dir;
    const QString malformed = writeSession(dir, "open 4\nfly 1\n");
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString session = dir.filePath(QStringLiteral("good.txt"));
    QFile good(session);
    ASSERT_TRUE(good.open(QIODevice::WriteOnly) && good.write("open 1\nturn\n") > 0);
    good.close();
    const QStringList cases[] = {
        {QStringLiteral("--replay"), malformed, ourModule},
        {QStringLiteral("--replay"), missing, ourModule},
        {QStringLiteral("--print-fuzz-input"), missing},
        {QStringLiteral("--write-fuzz-input"), malformed, dir.filePath(QStringLiteral("out"))},
        // A folder where a file was meant, read or written.
        {QStringLiteral("--replay"), dir.path(), ourModule},
        {QStringLiteral("--print-fuzz-input"), dir.path()},
        {QStringLiteral("--write-fuzz-input"), dir.path(), dir.filePath(QStringLiteral("out"))},
        {QStringLiteral("--write-fuzz-input"), session, dir.path()},
        {QStringLiteral("--write-fuzz-input"), session, QStringLiteral("/dev/full")},
    };
    for (const QStringList& arguments : cases) {
        const ValidatorRun run = runValidator(arguments);
        EXPECT_EQ(run.status, 4) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
    }
    const ValidatorRun help = runValidator({QStringLiteral("--help")});
    for (const char* status : {"2 when the module", "3 for a malformed", "4 when a session"})
        EXPECT_TRUE(help.out.contains(QLatin1String(status))) << status;
}

// Each repetition draws a seed of its own from the one before, the first being --seed: the same
// --seed gives the same repetitions, and a failing repetition's seed, printed, replays it alone.
TEST(PatchValidateRunner, RepeatExploresNewSeedsAndPrintsTheOneThatFailed)
{
    const QStringList repeat{
        QStringLiteral("--repeat"),      QStringLiteral("4"),
        QStringLiteral("--strictness"),  QStringLiteral("7"),
        QStringLiteral("--seed"),        QStringLiteral("1"),
        QStringLiteral("--test-filter"), QStringLiteral("^sessions\\.fuzzed$")};
    const ValidatorRun first = runValidator(repeat + QStringList{ourModule}, true);
    ASSERT_EQ(first.status, 0) << first.out.toStdString();
    ASSERT_EQ(first.seeds.size(), 4);
    EXPECT_EQ(first.seeds.front(), QStringLiteral("1"));
    EXPECT_EQ(QSet<QString>(first.seeds.begin(), first.seeds.end()).size(), 4)
        << first.seeds.join(' ').toStdString();
    EXPECT_EQ(runValidator(repeat + QStringList{ourModule}, true).seeds, first.seeds);
    EXPECT_TRUE(runValidator({QStringLiteral("--help")}).out.contains(QStringLiteral("new seed")));

    const ValidatorRun broken =
        runValidator(repeat + QStringList{libraryPath("broken_ArrivalOrderChoices")}, true);
    ASSERT_EQ(broken.status, 1);
    int failed = 0;
    for (const QString& seed : broken.seeds) {
        if (!broken.out.contains(QStringLiteral("--seed %1 --strictness 7 to replay").arg(seed)))
            continue;
        ++failed;
        const ValidatorRun replay = runValidator(
            {QStringLiteral("--strictness"), QStringLiteral("7"), QStringLiteral("--seed"), seed,
             QStringLiteral("--test-filter"), QStringLiteral("^sessions\\.fuzzed$"),
             libraryPath("broken_ArrivalOrderChoices")},
            true);
        EXPECT_EQ(replay.results.at(QStringLiteral("sessions.fuzzed")), QStringLiteral("failed"))
            << "seed " << seed.toStdString() << " does not replay its failure";
    }
    EXPECT_GE(failed, 1) << broken.out.toStdString();
}

// A session is stopped as too long at two thirds of --timeout-ms, and says so, before the limit
// ends the test as timed out: 40 windows opened and closed at 200 ms each outlast the 4 s of a 6 s
// limit.
TEST(PatchValidateRunner, ASessionLongerThanItsShareOfTheTimeLimitStopsAsTooLong)
{
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 0; i < 40; ++i)
        text += "open 1\nclose 1\n";
    const QString session = writeSession(dir, text.constData());
    const ValidatorRun run =
        runValidator({QStringLiteral("--timeout-ms"), QStringLiteral("6000"),
                      QStringLiteral("--replay"), session, libraryPath("broken_SlowWindows")},
                     true);
    EXPECT_EQ(run.status, 1);
    const QString replay = QStringLiteral("sessions.replay");
    ASSERT_EQ(run.results.count(replay), 1u) << run.out.toStdString();
    EXPECT_EQ(run.results.at(replay), QStringLiteral("failed"));
    EXPECT_TRUE(run.messages.at(replay).contains(QLatin1String("the session took too long")))
        << run.messages.at(replay).toStdString();
}

// After a failed replay the hint keeps the session file, so that it replays the same session.
TEST(PatchValidateRunner, AFailedReplaysHintKeepsItsFile)
{
    QTemporaryDir dir;
    const QString session = writeSession(dir, "open 4\nturn\nrequest 1 6\nturn\n");
    const ValidatorRun run =
        runValidator({QStringLiteral("--replay"), session, libraryPath("broken_SynchronousPage")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("run again with --replay %1 --seed ").arg(session)))
        << run.out.toStdString();
}

// Without $XDG_RUNTIME_DIR Qt warns on every start; the warning would land in each crash's
// message and read as its cause. patchvalidate gives its processes a private runtime folder.
TEST(PatchValidateRunner, NoRuntimeFolderWarningWithoutXdgRuntimeDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const ValidatorRun run =
        runValidator({QStringLiteral("--test-filter"), QStringLiteral("^catalogue\\."),
                      libraryPath("broken_NullOutCrash")},
                     true, environment);
    EXPECT_EQ(run.results.at(QStringLiteral("catalogue.null_out_pointers")),
              QStringLiteral("crashed"));
    EXPECT_FALSE((run.out + run.errors).contains(QStringLiteral("XDG_RUNTIME_DIR")))
        << run.out.toStdString() << run.errors.toStdString();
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
