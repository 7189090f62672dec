/*
 * Each attach is logged before the behaviour acts, so a call that throws or closes the window
 * still shows in attached.
 */
#include "ValidatorHostFrame.h"

#include "LoopTurns.h"

HRESULT ValidatorHostFrame::EditorWindowAttached(QWidget* window, int reserved)
{
    attached.push_back({window, reserved});
    switch (behaviour) {
    case FrameBehaviour::NestedLoop:
        turnLoop();
        break;
    case FrameBehaviour::Close:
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
