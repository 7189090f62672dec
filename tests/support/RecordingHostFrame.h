#pragma once

#include <functional>
#include <vector>

#include <patcheditor/IHostFrame.h>

#include "ReentrantHost.h"

// A host frame that records EditorWindowAttached calls. A hook set in `duringAttach` runs once,
// inside the next call, after it was recorded (see ReentrantHost.h).
class RecordingHostFrame final : public HostFrameBase {
public:
    struct Attach {
        QWidget* window;
        int reserved;
    };
    std::vector<Attach> attached;
    std::function<void()> duringAttach;

    HRESULT EditorWindowAttached(QWidget* window, int reserved) override
    {
        attached.push_back({window, reserved});
        runHookOnce(duringAttach);
        return S_OK;
    }
};
