#pragma once

#include <vector>

#include <patcheditor/IHostFrame.h>

// A host frame that records EditorWindowAttached calls.
class RecordingHostFrame final : public HostFrameBase {
public:
    struct Attach {
        QWidget* window;
        int reserved;
    };
    std::vector<Attach> attached;

    HRESULT EditorWindowAttached(QWidget* window, int reserved) override
    {
        attached.push_back({window, reserved});
        return S_OK;
    }
};
