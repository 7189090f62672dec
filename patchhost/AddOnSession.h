#pragma once

#include "patchhost/ComponentHost.h"
#include "patchhost/HostCatalogue.h"
#include <patcheditor/CAppServer.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

// The host's side of one add-on, started as a host starts it: the marshalling dispatcher, the
// add-on from the module's factory, Initialize with the component host, the catalogue read.
// Made and destroyed on the GUI thread, after the application object.
class AddOnSession {
public:
    AddOnSession() = default;
    AddOnSession(const AddOnSession&) = delete;
    AddOnSession& operator=(const AddOnSession&) = delete;
    ~AddOnSession();

    // False when the factory gives no add-on.
    bool start(Ardo5Factory factory);
    // Gives the host's reference back. Returns the add-on's use count afterwards, which is 0
    // when nobody else holds one. The windows must be gone by then.
    int finish();

    IGenericEditorPluginInterface* addOn() const { return addOn_; }
    const ComponentHost& componentHost() const { return componentHost_; }
    const HostCatalogue& catalogue() const { return catalogue_; }

private:
    CAppServer dispatcher_;
    // Before the component host, whose stand-in pages name the kinds from it.
    HostCatalogue catalogue_;
    ComponentHost componentHost_{&catalogue_};
    IGenericEditorPluginInterface* addOn_ = nullptr;
};
