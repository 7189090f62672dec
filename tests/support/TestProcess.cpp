/*
 * Sets up the environment first, then lets GoogleTest take its flags out of argc and argv, which
 * the caller sees changed.
 */
#include "tests/support/TestProcess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "hostkit/RuntimeFolder.h"

std::unique_ptr<QTemporaryDir> prepareTestProcess(int& argc, char** argv)
{
    std::unique_ptr<QTemporaryDir> runtimeFolder = providePrivateRuntimeFolder();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return runtimeFolder;
}
