/*
 * Answers the module's create and embed calls, recording each one before any check, so that a
 * refused call is in the record too. After the record come the rule checks, then the chosen
 * behaviour and the one-time hook around the step that makes or places the widget. contents_ holds
 * each content under a QPointer, which turns null when the widget is deleted, whoever deletes it;
 * the live counts, the lookup in EmbedComponent and the destructor all rest on that.
 */
#include "hostkit/RecordingComponentHost.h"

#include <algorithm>

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include "hostkit/EventLoop.h"
#include "hostkit/ReentrantHost.h"

namespace {

bool onGuiThread()
{
    // Needs the application object to exist, since its thread is taken as the GUI thread.
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

void RecordingComponentHost::noteBreach(const std::string& what)
{
    if (breach_.empty())
        breach_ = what;
}

HRESULT RecordingComponentHost::EmbedComponent(QWidget* widget, QWidget* page,
                                               const QPoint& position, bool visible)
{
    Call call;
    call.op = Op::Embed;
    call.widget = widget;
    call.page = page;
    call.position = position;
    call.visible = visible;
    calls.push_back(call);
    if (retired_) {
        noteBreach("EmbedComponent was called after the host had deleted its component host");
        return E_FAIL;
    }
    if (!onGuiThread()) {
        noteBreach("EmbedComponent was called off the GUI thread");
        return E_FAIL;
    }
    // The lookup goes by address among live contents, so a null, foreign or already deleted widget
    // ends here.
    if (!made(widget) || !page) {
        noteBreach("EmbedComponent was given a widget this host did not make, or no page");
        return E_FAIL;
    }
    if (behaviour == ContentBehaviour::NestedLoop)
        settleEvents(1);
    if (behaviour == ContentBehaviour::ThrowInEmbed)
        throw HostException();
    // The nested loop may have let the module delete either of them.
    Content* content = made(widget);
    if (!content)
        return E_FAIL;
    if (placement == Placement::Elsewhere) {
        if (!elsewhere)
            elsewhere = std::make_unique<QWidget>();
        widget->setParent(elsewhere.get());
    } else {
        widget->setParent(page);
    }
    // setParent hides a widget and moves it to (0, 0) in its new parent, so position and
    // visibility are set after it.
    widget->move(position);
    widget->setVisible(visible);
    // Written before the hook runs: a hook that creates further contents may make contents_ grow
    // and leave this pointer dangling.
    content->embedded = true;
    content->placeholder = page;
    runHookOnce(duringEmbed);
    // Comes last, as nothing after it touches the page or the widget, which may go with the
    // window.
    if (behaviour == ContentBehaviour::CloseInEmbed)
        closeAndDelete(page->window());
    return S_OK;
}

HRESULT RecordingComponentHost::CreateComponent(const Guid* classId, int flags, QWidget** widget,
                                                void* reserved1, void* reserved2)
{
    Call call;
    call.op = Op::Create;
    call.classId = classId ? *classId : Guid();
    call.flags = flags;
    // False for a null out-pointer as well as for one that already points at a widget; the checks
    // below tell the two apart.
    call.widgetWasNull = widget && *widget == nullptr;
    call.reserved1 = reserved1;
    call.reserved2 = reserved2;
    // By index: the hook may record further calls.
    const std::size_t index = calls.size();
    calls.push_back(call);
    if (retired_) {
        noteBreach("CreateComponent was called after the host had deleted its component host");
        return E_FAIL;
    }
    if (!onGuiThread()) {
        noteBreach("CreateComponent was called off the GUI thread");
        return E_FAIL;
    }
    if (!classId || !widget) {
        noteBreach("CreateComponent was called with a null class or out-pointer");
        return E_FAIL;
    }
    // This breach does not end the call: the old value is overwritten if a widget is made.
    if (*widget)
        noteBreach("CreateComponent's out-pointer was not set to null first");
    // Runs before the behaviour is read, so a hook that changes the behaviour changes this same
    // call.
    runHookOnce(duringCreate);
    switch (behaviour) {
    case ContentBehaviour::Refuse:
        return E_FAIL;
    case ContentBehaviour::NoWidget:
        return S_OK;
    case ContentBehaviour::ThrowInCreate:
        throw HostException();
    case ContentBehaviour::NestedLoop:
        settleEvents(1);
        break;
    case ContentBehaviour::CloseInCreate:
        for (const QPointer<QWidget>& window : watched) {
            // A window listed twice is deleted at its first entry, and the guard of the second is
            // then null.
            if (window)
                closeAndDelete(window);
        }
        break;
    // FailWithWidget and ThrowWithWidget go on to make the widget and fail only after handing it
    // over; the embed behaviours create as usual.
    default:
        break;
    }
    // Made without a parent, so it belongs to this host until EmbedComponent gives it one.
    auto* content = new QWidget;
    content->setObjectName(QString::fromStdString(classId->toString()));
    contents_.push_back(Content{content, *classId, false, nullptr});
    *widget = content;
    calls[index].widget = content;
    if (behaviour == ContentBehaviour::ThrowWithWidget)
        throw HostException();
    return behaviour == ContentBehaviour::FailWithWidget ? E_FAIL : S_OK;
}

RecordingComponentHost::Content* RecordingComponentHost::made(const QWidget* widget)
{
    // The null test matters because the guard of a deleted content is null and would match a null
    // argument.
    auto found = std::find_if(contents_.begin(), contents_.end(),
                              [widget](const Content& c) { return widget && c.widget == widget; });
    return found == contents_.end() ? nullptr : &*found;
}

int RecordingComponentHost::createCount() const
{
    // Counts calls, not widgets: one that was refused or threw counts too.
    return int(std::count_if(calls.begin(), calls.end(),
                             [](const Call& call) { return call.op == Op::Create; }));
}

std::vector<Guid> RecordingComponentHost::classesAskedFor() const
{
    std::vector<Guid> classes;
    for (const Call& call : calls) {
        if (call.op == Op::Create)
            classes.push_back(call.classId);
    }
    return classes;
}

int RecordingComponentHost::liveWidgets() const
{
    return int(std::count_if(contents_.begin(), contents_.end(),
                             [](const Content& c) { return !c.widget.isNull(); }));
}

int RecordingComponentHost::liveWidgets(const QWidget* window) const
{
    // A content not yet embedded is its own window, and one placed elsewhere has the holder as its
    // window, so neither counts for an editor window.
    return int(std::count_if(contents_.begin(), contents_.end(), [&](const Content& c) {
        return c.widget && c.widget->window() == window;
    }));
}

int RecordingComponentHost::liveWidgets(const QWidget* window, const Guid& classId) const
{
    return int(std::count_if(contents_.begin(), contents_.end(), [&](const Content& c) {
        return c.widget && c.classId == classId && c.widget->window() == window;
    }));
}

int RecordingComponentHost::liveWidgets(const Guid& classId) const
{
    return int(std::count_if(contents_.begin(), contents_.end(),
                             [&](const Content& c) { return c.widget && c.classId == classId; }));
}

void RecordingComponentHost::forgetHistory()
{
    // Live contents stay, since EmbedComponent and the destructor know them only from this list; a
    // noted breach stays too.
    calls.clear();
    contents_.erase(std::remove_if(contents_.begin(), contents_.end(),
                                   [](const Content& c) { return c.widget.isNull(); }),
                    contents_.end());
}

RecordingComponentHost::~RecordingComponentHost()
{
    // Skips contents with a parent: a page's go with their window, and those in the holder go when
    // that member is destroyed, after this body.
    for (const Content& content : contents_) {
        if (content.widget && !content.widget->parent())
            delete content.widget.data();
    }
}
