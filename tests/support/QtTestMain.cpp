// main() for the GoogleTest programs: one QApplication for the whole run, offscreen unless the
// caller chose a platform, with a runtime folder of its own when the environment names none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "hostkit/RuntimeFolder.h"

int main(int argc, char** argv)
{
    const std::unique_ptr<QTemporaryDir> runtimeFolder = providePrivateRuntimeFolder();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
