/*
 * Brings an add-on up from the module's factory and later releases it, passing the factory,
 * Initialize and Release calls through inModuleCall and logging their results.
 */
#include "patchhost/AddOnSession.h"

#include "patchhost/Diagnostics.h"
#include "patchhost/ModuleCall.h"

AddOnSession::~AddOnSession()
{
    finish();
}

bool AddOnSession::start(Ardo5Factory factory)
{
    addOn_ = inModuleCall("ardo5_factory", factory);
    qCInfo(hostCalls).noquote() << "ardo5_factory ->" << (addOn_ ? "add-on" : "null");
    if (!addOn_)
        return false;
    const HRESULT result =
        inModuleCall("Initialize", [this] { return addOn_->Initialize(0, &componentHost_); });
    qCInfo(hostCalls).noquote() << "Initialize ->" << resultName(result);
    catalogue_ = HostCatalogue::read(addOn_);
    return true;
}

int AddOnSession::finish()
{
    if (!addOn_)
        return 0;
    const int useCount = inModuleCall("Release", [this] { return addOn_->Release(); });
    // Cleared so that the destructor's finish() after an explicit one returns 0 without a second
    // Release.
    addOn_ = nullptr;
    qCInfo(hostCalls).noquote() << "Release ->" << useCount;
    return useCount;
}
