#pragma once

#include <vector>

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "DispatcherProbe.h"
#include "LoadedModule.h"
#include "RecordingComponentHost.h"
#include "RecordingHostFrame.h"

class CVelmoraTabWidget;
class IEditorExtensions;

// A host's side of one session with the loaded module: the dispatcher, a component host given to
// the add-on with Initialize, a host frame, and the add-on from ardo5_factory. Windows kept with
// keep() that are still open at the end are deleted; then the queue is drained, every request
// carrier must have been freed and the add-on must go with its last reference.
class ModuleSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new add-on straight from the factory, not initialised; released by the caller.
    static IGenericEditorPluginInterface* newAddOn();

    // Takes a window the test made, so that it is deleted at the end if it is still open.
    QWidget* keep(QWidget* window);
    // CreateEditorWindow(kind), kept; null if the add-on made none.
    QWidget* open(int kind);
    // The same, with the opening request delivered.
    QWidget* openSettled(int kind);
    IEditorExtensions* extensionsOf(QWidget* window);

    static CVelmoraTabWidget* tabBarOf(QWidget* window);
    // The content widget in the placeholder of `page`, or null while the page is empty.
    static QWidget* contentOf(QWidget* window, int page);

    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    RecordingHostFrame frame;
    IGenericEditorPluginInterface* addOn = nullptr;

private:
    std::vector<QPointer<QWidget>> windows;
};
