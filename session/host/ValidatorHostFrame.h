#pragma once

#include <vector>

#include "HostBehaviour.h"
#include <patcheditor/IHostFrame.h>

class QWidget;

// The validator's host frame: records every EditorWindowAttached call, then answers the way
// `behaviour` says.
class ValidatorHostFrame final : public HostFrameBase {
public:
    struct Attach {
        // Kept as an address: the frame may have closed the window since.
        const QWidget* window;
        int reserved;
    };

    FrameBehaviour behaviour = FrameBehaviour::Record;
    std::vector<Attach> attached;

    HRESULT EditorWindowAttached(QWidget* window, int reserved) override;
};
