#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "addon/PatchAddOn.h"
#include "hostkit/DispatcherProbe.h"
#include "hostkit/EventLoop.h"
#include "hostkit/RecordingComponentHost.h"
#include "patchwindow/PatchIEditorExtensions.h"

// A patch editor window built directly, as the add-on builds it, with a watched dispatcher, a
// recording component host and a real add-on behind it.
class PatchWindowTest : public ::testing::Test {
protected:
    PatchWindowTest()
        : addOn(new PatchAddOn),
          window(std::make_unique<PatchIEditorExtensions>(addOn, &host, nullptr, Qt::WindowFlags()))
    {
    }

    ~PatchWindowTest() override
    {
        window.reset();
        settleEvents();
        addOn->Release();
    }

    IEditorExtensions* extensions() const { return window.get(); }

    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    PatchAddOn* addOn;
    std::unique_ptr<PatchIEditorExtensions> window;
};
