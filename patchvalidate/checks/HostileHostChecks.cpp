// Re-entrant and hostile hosts: the component host turns the loop inside its calls, closes the
// window the call is for, throws, hands back nothing or fails after making a widget; the host frame
// does the same when told of a window. Each is a session checked after every step, and then what
// must follow: a page whose content never came is asked for again on its next visit.
#include <functional>
#include <initializer_list>
#include <string>

#include "hostkit/EventLoop.h"
#include "hostkit/HostBehaviour.h"
#include "hostkit/RecordingHostFrame.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include "patchvalidate/checks/SessionRun.h"
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// The sessions below are written with the patch editor's six kinds and pages; a module with fewer
// plays them with its own: kind(n) is kind n where the module has it, page(n) the module's n-th
// page, counted round from its first.
struct Numbers {
    ModuleCatalogue catalogue;

    std::int32_t kind(int n) const { return catalogue.kind(n); }
    std::int32_t page(int n) const
    {
        return catalogue.pages[std::size_t(n) % catalogue.pages.size()];
    }
};

// Every page visited several ways, with windows closed while requests are queued.
Session visits(const Numbers& n)
{
    return {{StepOp::Open, n.kind(1)},
            {StepOp::Open, n.kind(4)},
            {StepOp::Request, 1, n.kind(3)},
            {StepOp::Turn, 1},
            {StepOp::Click, 1, n.page(4)},
            {StepOp::Private, 2, n.page(5)},
            {StepOp::Request, 2, n.kind(2)},
            {StepOp::Turn, 2},
            {StepOp::Request, 1, -n.page(0)},
            {StepOp::Request, 2, -n.page(3)},
            {StepOp::Request, 1, n.kind(6)},
            {StepOp::Close, 2},
            {StepOp::Turn, 1},
            {StepOp::Open, n.kind(2)},
            {StepOp::Request, 1, n.kind(1)},
            {StepOp::Delete, 1},
            {StepOp::Turn, 2}};
}

// The visits, once with the host behaving each way.
void sessionsWithHost(CheckContext& context, std::initializer_list<ContentBehaviour> behaviours)
{
    const Session steps = visits({catalogueOf(context)});
    int stepsNotApplicable = 0;
    for (ContentBehaviour behaviour : behaviours) {
        Session session{{StepOp::Host, std::int32_t(behaviour)}};
        session.insert(session.end(), steps.begin(), steps.end());
        stepsNotApplicable += runSession(context, session);
    }
    noteStepsNotApplicable(context, stepsNotApplicable);
}

// After the host failed to give a page its content, the next visit asks again, for the same class.
// `visited`, where given, checks more after each of the two visits.
void nextVisitAsksAgain(
    CheckContext& context, ContentBehaviour failing,
    const std::function<void(const HostedAddOn&, const std::string& when)>& visited = {})
{
    HostedAddOn addOn(context);
    addOn.host.behaviour = failing;
    const int kind = addOn.catalogue.kind(2);
    QWidget* window = addOn.open(kind);
    settleEvents(2);
    addOn.host.behaviour = ContentBehaviour::Create;
    check(addOn.host.liveWidgets(window) == 0, "the failing host still left content");
    check(addOn.host.createCount() == 1, "the page's content was asked for " +
                                             std::to_string(addOn.host.createCount()) +
                                             " times on its first visit");
    if (visited)
        visited(addOn, "");
    addOn->ShowEditorPage(window, kind);
    settleEvents(2);
    if (visited)
        visited(addOn, "after the page's next visit: ");
    check(addOn.host.liveWidgets(window) == 1,
          "the page was not asked for again on its next visit after the host failed");
    check(addOn.host.classesAskedFor().back() == addOn.host.classesAskedFor().front(),
          "the page asked for another class on its next visit than on the visit that failed");
    addOn.checkContents(window, {addOn.pageOf(kind)});
}

// A host that fails after making a widget, by a negative result or a throw, keeps the widget it
// left in *widget: the module neither deletes, reparents nor embeds it, and asks again on the
// page's next visit.
void widgetLeftByFailure(CheckContext& context)
{
    for (ContentBehaviour failing :
         {ContentBehaviour::FailWithWidget, ContentBehaviour::ThrowWithWidget}) {
        const std::string how = failing == ContentBehaviour::FailWithWidget
                                    ? "a CreateComponent that answered E_FAIL"
                                    : "a CreateComponent that threw";
        nextVisitAsksAgain(
            context, failing, [&how](const HostedAddOn& addOn, const std::string& when) {
                // The first content the host made is the one it left.
                const RecordingComponentHost::Content& left = addOn.host.contents().front();
                check(left.widget, when + "the module deleted the widget that " + how +
                                       " left in *widget, which stays the "
                                       "host's");
                check(!left.widget->parent(), when + "the module reparented the widget that " +
                                                  how + " left in *widget, which stays the host's");
                check(!left.embedded,
                      when + "the module embedded the widget that " + how + " left in *widget");
            });
    }
}

void nestedLoop(CheckContext& context)
{
    sessionsWithHost(context, {ContentBehaviour::NestedLoop});
}
void closeInCreate(CheckContext& context)
{
    sessionsWithHost(context, {ContentBehaviour::CloseInCreate});
}
void closeInEmbed(CheckContext& context)
{
    sessionsWithHost(context, {ContentBehaviour::CloseInEmbed});
}
void throwInCreate(CheckContext& context)
{
    sessionsWithHost(context, {ContentBehaviour::ThrowInCreate});
    nextVisitAsksAgain(context, ContentBehaviour::ThrowInCreate);
}
void throwInEmbed(CheckContext& context)
{
    sessionsWithHost(context, {ContentBehaviour::ThrowInEmbed});
    nextVisitAsksAgain(context, ContentBehaviour::ThrowInEmbed);
}
void noWidget(CheckContext& context)
{
    sessionsWithHost(context, {ContentBehaviour::NoWidget, ContentBehaviour::Refuse});
    nextVisitAsksAgain(context, ContentBehaviour::NoWidget);
    nextVisitAsksAgain(context, ContentBehaviour::Refuse);
}

void frameSession(CheckContext& context, FrameBehaviour behaviour)
{
    const Numbers n{catalogueOf(context)};
    runSession(context, {{StepOp::HostFrame, std::int32_t(behaviour)},
                         {StepOp::Open, n.kind(3)},
                         {StepOp::Request, 1, n.kind(5)},
                         {StepOp::Frame, 1, 1},
                         {StepOp::Turn, 1},
                         {StepOp::Open, n.kind(6)},
                         {StepOp::Request, 2, n.kind(1)},
                         {StepOp::Frame, 2, 2},
                         {StepOp::Frame, 1, 2},
                         {StepOp::Turn, 1},
                         {StepOp::Frame, 1, 0},
                         {StepOp::Frame, 1, 1},
                         {StepOp::Turn, 1}});
}

void frameClosesWindow(CheckContext& context)
{
    frameSession(context, FrameBehaviour::Close);
    HostedAddOn addOn(context);
    RecordingHostFrame frame;
    frame.behaviour = FrameBehaviour::Close;
    QWidget* window = addOn.open(1);
    QPointer<QWidget> guard(window);
    check(addOn.extensions(window)->SetHostFrame(&frame) == S_OK,
          "SetHostFrame did not answer S_OK when the frame closed the window");
    settleEvents(2);
    check(guard.isNull(), "the window the frame closed is still there");
    check(addOn.host.liveWidgets() == 0, "content outlives the window the frame closed");
}

void frameThrows(CheckContext& context)
{
    frameSession(context, FrameBehaviour::Throw);
}
void frameNestedLoop(CheckContext& context)
{
    frameSession(context, FrameBehaviour::NestedLoop);
}

} // namespace

void hostileHostChecks(std::vector<Check>& checks)
{
    checks.push_back({"hostile.nested_loop", "hostile", 3, true,
                      "the component host turns the event loop inside its calls", nestedLoop});
    checks.push_back({"hostile.close_in_create", "hostile", 3, true,
                      "the component host deletes the windows inside CreateComponent",
                      closeInCreate});
    checks.push_back({"hostile.close_in_embed", "hostile", 3, true,
                      "the component host deletes the window inside EmbedComponent", closeInEmbed});
    checks.push_back({"hostile.throw_in_create", "hostile", 3, true,
                      "CreateComponent throws; the page is asked again next visit", throwInCreate});
    checks.push_back({"hostile.throw_in_embed", "hostile", 3, true,
                      "EmbedComponent throws; the content is freed, asked again next visit",
                      throwInEmbed});
    checks.push_back({"hostile.no_widget", "hostile", 3, true,
                      "the host answers without a widget or refuses; asked again next visit",
                      noWidget});
    checks.push_back({"hostile.widget_left_on_failure", "hostile", 3, true,
                      "a widget left by a failing or throwing CreateComponent stays the host's",
                      widgetLeftByFailure});
    checks.push_back({"hostile.frame_closes_window", "hostile", 4, true,
                      "the host frame deletes the window when told of it", frameClosesWindow});
    checks.push_back({"hostile.frame_throws", "hostile", 4, true,
                      "the host frame throws from EditorWindowAttached", frameThrows});
    checks.push_back({"hostile.frame_nested_loop", "hostile", 4, true,
                      "the host frame turns the event loop when told of a window",
                      frameNestedLoop});
}
