#pragma once

#include <vector>

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "DispatcherProbe.h"
#include "LoadedModule.h"
#include "RecordingComponentHost.h"

class CVelmoraTabWidget;

// What a host holds while it uses the loaded module: its dispatcher, its component host and one
// initialised add-on. At the end the loop must come to rest; then the windows opened through the
// fixture that are still open are deleted, and every delivered request carrier must be freed, no
// page content outlive its window and the add-on go with its last reference.
class ModuleHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new window of `kind` (1..6), kept for the end of the test.
    QWidget* openWindow(int kind);
    // The same, with its opening request delivered: page kind - 1 shown and filled.
    QWidget* openSettledWindow(int kind);

    static CVelmoraTabWidget* tabBar(QWidget* window);
    // Numbers of the pages of `window` whose placeholder holds content, in page order.
    static std::vector<int> filledPages(QWidget* window);

    DispatcherProbe dispatcher;
    RecordingComponentHost host;
    IGenericEditorPluginInterface* addOn = nullptr;
    std::vector<QPointer<QWidget>> windows;
};
