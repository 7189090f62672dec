#pragma once

#include <vector>

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "hostkit/DispatcherProbe.h"
#include "hostkit/EditorWindowParts.h"
#include "hostkit/LoadedModule.h"
#include "hostkit/RecordingComponentHost.h"
#include "hostkit/RecordingHostFrame.h"

class IEditorExtensions;

// A host's side of one session with the loaded module: the dispatcher, a component host given to
// the add-on with Initialize, a host frame, and the add-on from ardo5_factory. At the end the loop
// must come to rest; then the windows kept that are still open are deleted, every delivered request
// carrier must have been freed, no page content may outlive its window and the add-on must go with
// its last reference.
class ModuleSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new add-on straight from the factory, not initialised; released by the caller.
    static IGenericEditorPluginInterface* newAddOn();

    // Takes a window the test made, so that it is deleted at the end if it is still open.
    QWidget* keep(QWidget* window);
    // CreateEditorWindow(kind) for a kind of the catalogue (1..6), expected to succeed; kept.
    QWidget* openWindow(int kind);
    // The same, with its opening request delivered: page kind - 1 shown and filled.
    QWidget* openSettledWindow(int kind);
    IEditorExtensions* extensionsOf(QWidget* window);
    // Shows `window` and waits until it is the active window, as a user's click on it makes it;
    // a window shown again after hide() included.
    static void showActive(QWidget* window);

    // Lets the loop settle, then turns it `rounds` more times: the requests delivered in those
    // turns, 0 once no request keeps making new ones.
    int requestsAfterSettling(int rounds);

    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    RecordingHostFrame frame;
    IGenericEditorPluginInterface* addOn = nullptr;

private:
    std::vector<QPointer<QWidget>> windows;
};
