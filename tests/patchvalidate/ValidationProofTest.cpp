// patchvalidate finds the faults it is for: each broken module fails with the test of the rule it
// breaks named in the JSON report, while our own module passes that same test in the same run's
// settings, and where the rule needs saying, its failure says what broke; modules that cannot be
// loaded end the run with status 2 and one line saying why. A
// module that is not the patch editor is held to the contract alone, and passes where it keeps it.
#include <gtest/gtest.h>

#include "PatchValidateProcess.h"

#include <ostream>

#include <QRegularExpression>

namespace {

constexpr int strictness = 7;

// Every test, or with `test` the one test of that name alone (each test runs in a process of its
// own, so alone it meets the module as it does among the others).
ValidatorRun validate(const QString& module, const QString& test = QString())
{
    QStringList arguments{QStringLiteral("--strictness"), QString::number(strictness),
                          QStringLiteral("--seed"), QStringLiteral("7")};
    if (!test.isEmpty())
        arguments << QStringLiteral("--test-filter")
                  << QLatin1Char('^') + QRegularExpression::escape(test) + QLatin1Char('$');
    return runValidator(arguments << module, true);
}

const ValidatorRun& ourModule()
{
    static const ValidatorRun run = validate(QStringLiteral(PATCHEDITOR_MODULE));
    return run;
}

struct BrokenModule {
    const char* library;
    const char* failingTest;
    // What its failure must say, where the rule needs saying; then it must fail, not crash.
    const char* said = nullptr;
};

void PrintTo(const BrokenModule& module, std::ostream* out)
{
    *out << module.library << " fails " << module.failingTest;
}

class BrokenModuleFails : public testing::TestWithParam<BrokenModule> {};

TEST_P(BrokenModuleFails, WithTheTestOfTheRuleItBreaks)
{
    const BrokenModule& broken = GetParam();
    const QString test = QLatin1String(broken.failingTest);
    const ValidatorRun ours = validate(QStringLiteral(PATCHEDITOR_MODULE), test);
    ASSERT_EQ(ours.results.count(test), 1u) << "our module's run lacks " << broken.failingTest;
    EXPECT_EQ(ours.results.at(test), QStringLiteral("passed"))
        << "our module fails " << broken.failingTest << " too, so it proves nothing here";
    const ValidatorRun run = validate(libraryPath(broken.library), test);
    EXPECT_EQ(run.status, 1) << run.errors.toStdString();
    ASSERT_EQ(run.results.count(test), 1u) << broken.failingTest << " did not run";
    const QString result = run.results.at(test);
    EXPECT_TRUE(result == QStringLiteral("failed") || result == QStringLiteral("crashed"))
        << broken.library << ": " << broken.failingTest << " was " << result.toStdString();
    if (broken.said) {
        EXPECT_EQ(result, QStringLiteral("failed"));
        EXPECT_TRUE(run.messages.at(test).contains(QLatin1String(broken.said)))
            << run.messages.at(test).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Validator, BrokenModuleFails,
    testing::Values(
        BrokenModule{"broken_LeakOnLastRelease", "identity.freed_at_zero"},
        BrokenModule{"broken_NearMissIdentifier", "identity.near_miss_identifiers"},
        BrokenModule{"broken_NullOutCrash", "catalogue.null_out_pointers"},
        BrokenModule{"broken_DescriptorOutOfRange", "catalogue.out_of_range"},
        BrokenModule{"broken_WindowKeptOnClose", "windows.close_frees"},
        BrokenModule{"broken_SynchronousPage", "requests.deferred"},
        BrokenModule{"broken_ForgetsRefusedPages", "hostile.no_widget"},
        BrokenModule{"broken_ThrowsOnAllocationFailure", "allocation.descriptors"},
        BrokenModule{"broken_LeaksWhenAllocationFails", "allocation.window", "bytes left behind"},
        BrokenModule{"broken_DropsRepeatedRequests", "requests.content_once",
                     "twice, the window shows page"},
        BrokenModule{"broken_ExtraExport", "loading.exports"},
        BrokenModule{"broken_OwnInlineExport", "loading.exports"},
        BrokenModule{"broken_WindowReleasesAddOn", "identity.window_references",
                     "a window released a reference it never took"},
        BrokenModule{"broken_WindowWithoutInterfaces", "windows.extensions",
                     "Q_INTERFACES(IEditorExtensions)"},
        BrokenModule{"broken_ReopensItsFirstPage", "windows.restore_at_once",
                     "given the private data of page"},
        BrokenModule{"broken_ReopensItsFirstPage", "requests.later_choice_wins",
                     "before the loop turned"},
        BrokenModule{"broken_AcceptsForeignWindows", "windows.foreign_add_on",
                     "add-on A's GetEditorExtensions answered for add-on B's window"},
        BrokenModule{"broken_RequestsPostedPastExit", "process.exit_with_workers", "carrier"},
        BrokenModule{"broken_WidgetWithoutApplication", "process.no_qapplication",
                     "a host with no application object was killed by signal"},
        BrokenModule{"broken_ArrivalOrderChoices", "choices.made_last",
                     "where the choice made last is page"},
        BrokenModule{"broken_ClickOnCurrentTabIgnored", "choices.refused_page_asked_again",
                     "a click on the current tab"},
        BrokenModule{"broken_TextPrivateDataAsZero", "choices.restored_from_stores", "as text"},
        BrokenModule{"broken_ContentAfterClose", "requests.closed_window_calls_nothing",
                     "after the host had deleted its component host"},
        BrokenModule{"broken_DeletesFailedWidget", "hostile.widget_left_on_failure",
                     "deleted the widget that"},
        BrokenModule{"broken_TakesLateRequestsForLost", "requests.deferred_delivery",
                     "delivered a turn late"},
        BrokenModule{"broken_PlainTabBarUnderSecondApplication", "process.second_application",
                     "under a second application, the window's tab bar reads"},
        // Near misses: each breaks its check's rule only a little.
        BrokenModule{"broken_PrivateDataAsText", "windows.private_data_click", "as an integer"},
        BrokenModule{"broken_RestoredPageMadeTwice", "windows.restore_at_once",
                     "content was asked for 2 times"},
        BrokenModule{"broken_ShowsForeignPageZero", "windows.foreign_add_on",
                     "ShowEditorPage(B's window, 0), refused, turned the window"},
        BrokenModule{"broken_NullWindowWithS_OK", "process.no_qapplication",
                     "gave null and S_OK, expected null and E_FAIL"},
        BrokenModule{"broken_UnmappedOnUnload", "process.unload_with_request",
                     "link it with -z nodelete"}),
    [](const testing::TestParamInfo<BrokenModule>& info) {
        return brokenCaseName(info.param.library, info.param.failingTest);
    });

// Modules that are not broken, each our module under another editor class identifier: no longer
// the patch editor by its catalogue, so none of the patch editor's own specifics apply, but they
// keep the contract and their windows have the host tab bar, whose tabs the tests still click.
struct CorrectModule {
    const char* library;
    // What every "not applicable" line of the run names; null: there is none.
    const char* notApplicable;
};

class CorrectModulePasses : public ::testing::TestWithParam<CorrectModule> {};

TEST_P(CorrectModulePasses, EveryTestWithTheClicksMade)
{
    const ValidatorRun run = validate(libraryPath(GetParam().library));
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.errors.toStdString();
    EXPECT_EQ(run.results.size(), ourModule().results.size());
    for (const auto& [test, result] : run.results)
        EXPECT_EQ(result, QStringLiteral("passed")) << test.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    const QStringList notApplicable = lines.filter(QStringLiteral("not applicable"));
    if (!GetParam().notApplicable) {
        EXPECT_TRUE(notApplicable.isEmpty()) << run.out.toStdString();
        return;
    }
    EXPECT_FALSE(notApplicable.isEmpty()) << run.out.toStdString();
    for (const QString& line : notApplicable)
        EXPECT_TRUE(line.contains(QLatin1String(GetParam().notApplicable))) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ModulesOfAnotherClass, CorrectModulePasses,
                         ::testing::Values(CorrectModule{"othervendor_catalogue", nullptr},
                                           // Private data kept as text ("tab 2"): handed back
                                           // opaquely, the tab read from the tab bar; only the
                                           // probes with the validator's own numbers do not apply.
                                           CorrectModule{"stringprivatedata", "private data"}),
                         [](const ::testing::TestParamInfo<CorrectModule>& info) {
                             return std::string(info.param.library);
                         });

// A correct module built in Debug without hidden visibility exports Qt's weak inline functions
// beside its factory: reported by name below the strictest levels, a failure at them.
TEST(ToolkitInlineExports, AreReportedAndFailOnlyAtTheStrictestLevels)
{
    const QString module = libraryPath("broken_ToolkitInlines");
    for (int level : {7, 8, 9, 10}) {
        const ValidatorRun run = runValidator(
            {QStringLiteral("--strictness"), QString::number(level),
             QStringLiteral("--test-filter"), QStringLiteral("^loading\\.exports$"), module},
            true);
        ASSERT_EQ(run.results.count(QStringLiteral("loading.exports")), 1u)
            << run.out.toStdString() << run.errors.toStdString();
        const bool strictest = level >= 9;
        EXPECT_EQ(run.results.at(QStringLiteral("loading.exports")),
                  strictest ? QStringLiteral("failed") : QStringLiteral("passed"))
            << "strictness " << level << "\n"
            << run.out.toStdString();
        EXPECT_EQ(run.status, strictest ? 1 : 0);
        EXPECT_EQ(run.out.contains(QStringLiteral("warning: the module exports")), !strictest)
            << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("weak inline symbols of Qt")))
            << run.out.toStdString();
        EXPECT_TRUE(
            run.out.contains(QStringLiteral("QArrayDataPointer<char16_t>::~QArrayDataPointer()")))
            << run.out.toStdString();
    }
}

struct Unloadable {
    const char* name;
    QString path;
    const char* reason;
};

void PrintTo(const Unloadable& module, std::ostream* out)
{
    *out << module.path.toStdString() << ": " << module.reason;
}

class UnloadableModule : public testing::TestWithParam<Unloadable> {};

TEST_P(UnloadableModule, EndsTheRunWithStatus2AndOneLine)
{
    const ValidatorRun run = validate(GetParam().path);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QLatin1String(GetParam().reason))) << run.errors.toStdString();
    EXPECT_TRUE(run.results.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Validator, UnloadableModule,
    testing::Values(
        Unloadable{"MissingFile", QStringLiteral("/nonexistent/libnothing.so"), "no such file"},
        Unloadable{"NotALibrary", QStringLiteral(PATCHVALIDATE_TESTS_DIR "/not-a-library.txt"),
                   "not a loadable library"},
        Unloadable{"NoFactory", libraryPath("broken_NoFactory"), "does not export ardo5_factory"},
        Unloadable{"NullFactory", libraryPath("broken_NullFactory"), "ardo5_factory returned null"},
        Unloadable{"UnresolvedSymbol", libraryPath("broken_UnresolvedSymbol"),
                   "unresolved symbol"}),
    [](const testing::TestParamInfo<Unloadable>& info) { return std::string(info.param.name); });

} // namespace
