#include "TestEnvironment.h"

#include <QApplication>

#include "LoopTurns.h"
#include "ModuleUnderTest.h"
#include "ValidatorDispatcher.h"

namespace {

int argc = 1;
char name[] = "patchvalidate";
char* argv[] = {name, nullptr};

} // namespace

TestEnvironment::TestEnvironment(const std::string& modulePath)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QApplication>(argc, argv);
    dispatcher_ = std::make_unique<ValidatorDispatcher>();
    module_ = std::make_unique<ModuleUnderTest>(modulePath);
}

// Requests and deferred deletes still queued run before the dispatcher goes; the module stays
// loaded, as a host keeps it.
TestEnvironment::~TestEnvironment()
{
    turnLoop(2);
    dispatcher_.reset();
    application_.reset();
}
