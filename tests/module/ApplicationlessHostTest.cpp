// The module in a host without a QApplication, each kind of application object in a process of
// its own (ApplicationlessHost), since the toolkit's refusal would end the process.
#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include "tests/support/ProgramRun.h"

namespace {

class ApplicationlessHost : public ::testing::TestWithParam<const char*> {};

TEST_P(ApplicationlessHost, DescriptorsWorkAndCreateEditorWindowFails)
{
    const ProgramRun run =
        runProgram(QStringLiteral(APPLICATIONLESS_HOST), {QLatin1String(GetParam())},
                   QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("CreateEditorWindow gives null and E_FAIL: ok")))
        << run.out.toStdString();
    EXPECT_FALSE(run.err.contains(QLatin1String("QApplication"))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Applications, ApplicationlessHost,
                         ::testing::Values("none", "core", "gui"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
