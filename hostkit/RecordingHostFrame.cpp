/*
 * Records each attachment, runs the one-shot hook, then acts out the behaviour, which is read last
 * so that the hook can still change it.
 */
#include "hostkit/RecordingHostFrame.h"

#include "hostkit/EventLoop.h"
#include "hostkit/ReentrantHost.h"

HRESULT RecordingHostFrame::EditorWindowAttached(QWidget* window, int reserved)
{
    attached.push_back({window, reserved});
    runHookOnce(duringAttach);
    switch (behaviour) {
    case FrameBehaviour::NestedLoop:
        settleEvents(1);
        break;
    case FrameBehaviour::Close:
        // closeAndDelete calls close() on its argument, so a null window is only recorded.
        if (window)
            closeAndDelete(window);
        break;
    case FrameBehaviour::Throw:
        throw HostException();
    default:
        break;
    }
    return S_OK;
}
