#pragma once

#include <chrono>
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
// after every step (the use count, the live windows, the tab each shows, the contents the host
// made and how often it was asked). Its account of the page choices follows the window's rule:
// the choice made last is current once the loop turns, a choice that a later one replaced changes
// no tab and asks for nothing, and the current page, while it has no content, is asked for once.
// A breach is answered as a message; the session stops checking after the first one.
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
    // The time spent in the checks after each step so far.
    double checkingSeconds() const { return checking.count(); }

private:
    struct Window {
        QPointer<QWidget> widget;
        // The window's address, to tell after it is gone who deleted it.
        const QWidget* address = nullptr;
        IEditorExtensions* extensions = nullptr;
        IHostFrame* frame = nullptr;
        // The tab current now.
        int tab = -1;
        // The page of the last choice, to be carried out once the loop turns; -1 for none. Every
        // choice made before replaces it: the choice made last stands.
        int chosen = -1;
        // The pages that hold their content.
        std::set<int> withContent;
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
    // The choices still to be carried out, carried out as the loop's turn does.
    void carryOutChoices();
    // The content of `page` of `window` is asked for now; the host's behaviour decides whether
    // it is made.
    void askFor(Window& window, int page);
    // A window's tab chosen during the call: by a click, SetPrivateData or CreateEditorWindow.
    void chooseNow(Window& window, int page);
    void addRefPairs(int pairs);
    void query(QueryWhat what, int bit);
    void releaseReference();
    void extensionsOf(std::int32_t target);
    void checkInvariants();
    void checkWindow(Window& window);
    // Whether some window the host never had lives; walked sparsely (see checkInvariants).
    void checkNoStrayWindows();
    void afterHostCalls();

    Window* slot(std::int32_t slot);
    QWidget* target(std::int32_t target);
    // The tab the window shows (ModuleCatalogue::currentTab); the patch editor's private data
    // must be that tab as an integer.
    int currentTab(Window& window);
    bool integerPrivateData(Window& window);
    // "window N" for the window in `window`'s slot.
    std::string named(const Window& window) const;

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
    // The contents the module must ask for during the step under way ("window 1 page 2").
    std::vector<std::string> asksExpected;
    // The dispatcher's deliveries when the step began, and whether the step has carried out the
    // choices waiting for the loop.
    int deliveredBeforeStep = 0;
    bool choicesCarriedOut = false;
    std::chrono::duration<double> checking{0};
    // Steps since the walk over every widget, and the top-level widgets that walk met.
    int stepsSinceWalk = 0;
    // The size of the host's list of windows watched when it was last pruned.
    std::size_t watchedAtPrune = maxWindowSlots;
    int topLevelAtWalk = 0;
};
