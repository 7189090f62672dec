// Re-entrant and hostile hosts: the component host turns the loop inside its calls, closes the
// window the call is for, throws or hands back nothing; the host frame does the same when told of
// a window. Each is a session checked after every line, and then what must follow: a page whose
// content never came is asked for again on its next visit.
#include "HostedAddOn.h"
#include "LoopTurns.h"
#include "SessionRun.h"
#include "TestGroups.h"
#include "ValidationTest.h"
#include "ValidatorHostFrame.h"
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// Every page visited several ways, with windows closed while requests are queued.
const char* const visits = "open 1\n"
                           "open 4\n"
                           "request 1 3\n"
                           "turn\n"
                           "click 1 4\n"
                           "private 2 5\n"
                           "request 2 2\n"
                           "turn 2\n"
                           "request 1 0\n"
                           "request 2 -3\n"
                           "request 1 6\n"
                           "close 2\n"
                           "turn\n"
                           "open 2\n"
                           "request 1 1\n"
                           "delete 1\n"
                           "turn 2\n";

// The host line is put ahead of the visits, so the script names the behaviour before its first
// open. "nested" gives "host nested", then "open 1", and each behaviour runs through the same
// visits.
void sessionWithHost(TestContext& context, const char* behaviour)
{
    runSessionText(context, std::string("host ") + behaviour + "\n" + visits);
}

// After the host failed to give a page its content, the next visit asks again.
void nextVisitAsksAgain(TestContext& context, ContentBehaviour failing)
{
    // The behaviour is set before the window opens, since opening already leads to a request for
    // its page's content. Set later, the host could have given the content before it began to
    // fail.
    HostedAddOn addOn(context);
    addOn.host.behaviour = failing;
    QWidget* window = addOn.open(2);
    turnLoop(2);
    // From here the host works again, so the outcome of the second visit depends on what the
    // add-on remembers of the failed one.
    addOn.host.behaviour = ContentBehaviour::Create;
    const int page = addOn.pageOf(2);
    // The count must be 0 before the second visit. Otherwise the 1 expected at the end could be
    // content left by the failed attempt, and would not show that the page was asked for again.
    check(addOn.contents(window, page) == 0, "the failing host still left content");
    // Kind 2 is the kind the window was opened for, so this visit returns to the page that failed.
    // An add-on that marked the page as done before the host answered would ask for nothing here.
    addOn->ShowEditorPage(window, 2);
    turnLoop(2);
    check(addOn.contents(window, page) == 1,
          "the page was not asked for again on its next visit after the host failed");
}

void nestedLoop(TestContext& context)
{
    sessionWithHost(context, "nested");
}
// The session stands alone here: nextVisitAsksAgain keeps a plain window pointer across turns of
// the loop and uses it again, so it cannot serve a behaviour that deletes the window.
void closeInCreate(TestContext& context)
{
    sessionWithHost(context, "close-in-create");
}
void closeInEmbed(TestContext& context)
{
    sessionWithHost(context, "close-in-embed");
}
void throwInCreate(TestContext& context)
{
    sessionWithHost(context, "throw-in-create");
    nextVisitAsksAgain(context, ContentBehaviour::ThrowInCreate);
}
// Embedding comes after creation, so content already exists when the host throws. The count of 0
// in nextVisitAsksAgain therefore also requires that this content is gone before the page is
// visited again.
void throwInEmbed(TestContext& context)
{
    sessionWithHost(context, "throw-in-embed");
    nextVisitAsksAgain(context, ContentBehaviour::ThrowInEmbed);
}
// An answer without a widget and a refusal are separate host behaviours, so each gets its own
// session and its own second visit.
void noWidget(TestContext& context)
{
    sessionWithHost(context, "no-widget");
    sessionWithHost(context, "refuse");
    nextVisitAsksAgain(context, ContentBehaviour::NoWidget);
    nextVisitAsksAgain(context, ContentBehaviour::Refuse);
}

void frameSession(TestContext& context, const char* behaviour)
{
    // The newline that opens the literal ends the host-frame line; without it the behaviour and
    // "open 3" would run together. Each of the first two turns comes after a request and then
    // frame lines, so the frame is dealt with while a page request is still waiting.
    runSessionText(context, std::string("host-frame ") + behaviour +
                                "\nopen 3\nrequest 1 5\nframe 1 1\nturn\nopen 6\n"
                                "request 2 1\nframe 2 2\nframe 1 2\nturn\nframe 1 0\n"
                                "frame 1 1\nturn\n");
}

void frameClosesWindow(TestContext& context)
{
    frameSession(context, "close");
    HostedAddOn addOn(context);
    ValidatorHostFrame frame;
    frame.behaviour = FrameBehaviour::Close;
    QWidget* window = addOn.open(1);
    // The frame deletes the window during SetHostFrame, which leaves the plain pointer dangling.
    // QPointer turns null when its object is destroyed, so it can still be asked afterwards.
    QPointer<QWidget> guard(window);
    // The call has to return S_OK although its window may be gone by then, so code that runs after
    // the frame was told must not touch the window. From here on the test looks only at the guard
    // and the host.
    check(addOn.extensions(window)->SetHostFrame(&frame) == S_OK,
          "SetHostFrame did not answer S_OK when the frame closed the window");
    turnLoop(2);
    check(guard.isNull(), "the window the frame closed is still there");
    // Content made for the window has to go with it; a count above 0 means that a widget lost its
    // owner when the frame closed the window.
    check(addOn.host.liveContents() == 0, "content outlives the window the frame closed");
}

void frameThrows(TestContext& context)
{
    frameSession(context, "throw");
}
void frameNestedLoop(TestContext& context)
{
    frameSession(context, "nested");
}

} // namespace

// The test functions have internal linkage, so this list is the only way to reach them: a new one
// does not run until it has an entry here.
void hostileHostTests(std::vector<ValidationTest>& tests)
{
    tests.push_back({"hostile.nested_loop", "hostile", 3, true,
                     "the component host turns the event loop inside its calls", nestedLoop});
    tests.push_back({"hostile.close_in_create", "hostile", 3, true,
                     "the component host deletes the windows inside CreateComponent",
                     closeInCreate});
    tests.push_back({"hostile.close_in_embed", "hostile", 3, true,
                     "the component host deletes the window inside EmbedComponent", closeInEmbed});
    tests.push_back({"hostile.throw_in_create", "hostile", 3, true,
                     "CreateComponent throws; the page is asked again next visit", throwInCreate});
    tests.push_back({"hostile.throw_in_embed", "hostile", 3, true,
                     "EmbedComponent throws; the content is freed, asked again next visit",
                     throwInEmbed});
    tests.push_back({"hostile.no_widget", "hostile", 3, true,
                     "the host answers without a widget or refuses; asked again next visit",
                     noWidget});
    tests.push_back({"hostile.frame_closes_window", "hostile", 4, true,
                     "the host frame deletes the window when told of it", frameClosesWindow});
    tests.push_back({"hostile.frame_throws", "hostile", 4, true,
                     "the host frame throws from EditorWindowAttached", frameThrows});
    tests.push_back({"hostile.frame_nested_loop", "hostile", 4, true,
                     "the host frame turns the event loop when told of a window", frameNestedLoop});
}
