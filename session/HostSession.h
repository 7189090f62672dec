#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "hostkit/RecordingComponentHost.h"
#include "hostkit/RecordingHostFrame.h"
#include "session/ModuleCatalogue.h"
#include "session/SessionStep.h"

class IEditorExtensions;
class IGenericEditorPluginInterface;
class DispatcherProbe;
struct EditorDescriptor;

// One host's session with an add-on, step by step, through the contract alone: descriptors,
// windows, page requests, clicks, private data, frames, references, interface queries, loop turns
// and host behaviours. It keeps its own account of what must hold and checks the module against it
// after every step (the use count, the live windows, the page each shows, the contents the host
// made). A breach is answered as a message; the session stops checking after the first one.
class HostSession {
public:
    // Takes the factory's reference on `addOn` and initialises it with the session's host.
    HostSession(IGenericEditorPluginInterface* addOn, DispatcherProbe& dispatcher);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Carries out `step` and checks what must hold afterwards. Returns the breach, or empty.
    std::string step(const SessionStep& step);
    // Lets the loop come to rest, closes every window, gives back every descriptor and reference
    // and checks that nothing is left. Returns the breach, or empty.
    std::string finish();

    // The windows open now, for checks of a module's own insides.
    std::vector<QWidget*> openWindows() const;
    // Steps left out as not applicable to the module: clicks where the window has no host tab bar
    // to click, SetPrivateData of the session's numbers where the module's private data is not
    // an integer.
    int stepsNotApplicable() const { return stepsNotApplicable_; }

private:
    struct Window {
        QPointer<QWidget> widget;
        // The window's address, to tell after it is gone who deleted it.
        const QWidget* address = nullptr;
        IEditorExtensions* extensions = nullptr;
        IHostFrame* frame = nullptr;
        // The page shown, or -1 where a re-entrant host left it open which request came last.
        int page = -1;
        // Pages requested and not yet carried out, in order.
        std::vector<int> pending;
        // Whether pending starts with the opening request, which the host's first choice of a
        // page supersedes until the loop turns.
        bool openingPending = false;
        // Pages shown so far, each of which has its content once no request is pending.
        std::set<int> shown;
        // Whether a badly behaved host served the window: then a page may lack its content.
        bool servedBadly = false;
    };

    void run(const SessionStep& step);
    void createDescriptor(bool second, std::int32_t kind);
    void releaseDescriptor(std::int32_t which);
    void open(std::int32_t kind);
    void request(std::int32_t target, std::int32_t kind);
    void click(std::int32_t slot, int tab);
    void setPrivate(std::int32_t slot, std::int32_t value);
    void setFrame(std::int32_t slot, int frame);
    void close(std::int32_t slot, bool destructive);
    void turn(int rounds);
    // The host chose `page` of `window`: the opening request, if it is still pending, is dropped.
    static void supersedeOpening(Window& window);
    void addRefPairs(int pairs);
    void query(QueryWhat what, int bit);
    void releaseReference();
    void extensionsOf(std::int32_t target);
    void checkInvariants();
    void checkWindow(Window& window);
    void afterHostCalls();

    Window* slot(std::int32_t slot);
    QWidget* target(std::int32_t target);
    // The tab the window shows (ModuleCatalogue::currentTab); the patch editor's private data
    // must be that tab as an integer.
    int currentTab(Window& window);
    bool integerPrivateData(Window& window);
    bool wellBehavedHost() const;

    IGenericEditorPluginInterface* addOn;
    DispatcherProbe& dispatcher;
    RecordingComponentHost host;
    RecordingHostFrame frames[2];
    QWidget foreignWidget;
    int references = 1;
    ModuleCatalogue catalogue;
    std::vector<EditorDescriptor*> descriptors;
    Window windows[maxWindowSlots];
    // Closed windows, gone by the loop's next turn.
    std::vector<QPointer<QWidget>> closing;
    std::string breach;
    int stepsNotApplicable_ = 0;
};
