// main() for the GoogleTest programs: one QApplication for the whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "tests/support/TestProcess.h"

int main(int argc, char** argv)
{
    const std::unique_ptr<QTemporaryDir> runtimeFolder = prepareTestProcess(argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
