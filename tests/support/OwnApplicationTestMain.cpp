// main() for the GoogleTest programs whose tests make and destroy the application object
// themselves, as a host does at its start and exit.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/TestProcess.h"

int main(int argc, char** argv)
{
    const std::unique_ptr<QTemporaryDir> runtimeFolder = prepareTestProcess(argc, argv);
    return RUN_ALL_TESTS();
}
