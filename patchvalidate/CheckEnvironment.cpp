#include "patchvalidate/CheckEnvironment.h"

#include <QApplication>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "patchvalidate/ModuleUnderCheck.h"

namespace {

int argc = 1;
char name[] = "patchvalidate";
char* argv[] = {name, nullptr};

} // namespace

CheckEnvironment::CheckEnvironment(const std::string& modulePath)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QApplication>(argc, argv);
    dispatcher_ = std::make_unique<DispatcherProbe>();
    module_ = std::make_unique<ModuleUnderCheck>(modulePath);
}

// Requests and deferred deletes still queued run before the dispatcher goes; the module stays
// loaded, as a host keeps it.
CheckEnvironment::~CheckEnvironment()
{
    settleEvents(2);
    dispatcher_.reset();
    application_.reset();
}
