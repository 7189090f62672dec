#pragma once

#include <cstdint>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "RecordingComponentHost.h"
#include "RecordingHostFrame.h"

class DispatcherProbe;
class HostScript;
class IGenericEditorPluginInterface;
struct EditorDescriptor;

// One host's session with the add-on, driven by a script: it creates and releases descriptors,
// opens, closes and deletes windows, shows pages, sets and reads private data, attaches frames,
// clicks tabs, counts references, queries interfaces and turns the event loop. It keeps its own
// account of what must exist and checks the module against it: any difference aborts.
class HostSession {
public:
    HostSession(DispatcherProbe& dispatcher, std::uint8_t hostMode);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Carries out the script's next operation.
    void step(HostScript& script);
    // What holds after every operation: the use count, the live windows, page contents only inside
    // live windows and only where the window counts the page as filled.
    void checkInvariants();

private:
    struct Window {
        QPointer<QWidget> widget;
        IHostFrame* frame = nullptr;
    };

    void createDescriptor(HostScript& script);
    void releaseDescriptor(HostScript& script);
    void openWindow(HostScript& script);
    void showEditorPage(HostScript& script);
    void setPrivateData(HostScript& script);
    void getPrivateData(HostScript& script);
    void setHostFrame(HostScript& script);
    void closeWindow(HostScript& script);
    void turnLoop(HostScript& script);
    void addRefReleasePairs(HostScript& script);
    void queryInterface(HostScript& script);
    void releaseReference();
    void getEditorExtensions(HostScript& script);
    void clickTab(HostScript& script);

    Window* pickWindow(HostScript& script);
    QWidget* pickWidget(HostScript& script);
    bool isOpenWindow(const QWidget* widget) const;
    void settle(int rounds);

    DispatcherProbe& dispatcher;
    RecordingComponentHost host;
    RecordingHostFrame frames[2];
    QWidget foreignWidget;
    IGenericEditorPluginInterface* addOn;
    int references = 1;
    std::vector<EditorDescriptor*> descriptors;
    std::vector<Window> windows;
    // Closed windows, deleted by the loop's next turn.
    std::vector<QPointer<QWidget>> closing;
};
