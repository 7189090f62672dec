#pragma once

#include <functional>
#include <vector>

#include <patcheditor/IHostFrame.h>

#include "hostkit/HostBehaviour.h"

class QWidget;

// A host frame that records every EditorWindowAttached call, then answers the way `behaviour`
// says. A hook set in `duringAttach` runs once, inside the next call, after it was recorded (see
// ReentrantHost.h).
class RecordingHostFrame final : public HostFrameBase {
public:
    struct Attach {
        // Kept as an address: the frame may have closed the window since.
        const QWidget* window;
        int reserved;
    };

    FrameBehaviour behaviour = FrameBehaviour::Record;
    std::vector<Attach> attached;
    std::function<void()> duringAttach;

    HRESULT EditorWindowAttached(QWidget* window, int reserved) override;
};
