/*
 * CreateComponent makes a plain QWidget per request and records it in contents_; EmbedComponent
 * looks the widget up there, moves it into a page and marks its record. Records hold guarded
 * pointers, so a widget deleted elsewhere leaves a null guard, which the liveContents counts skip
 * until forgetDeleted drops the record. The value of behaviour decides where either call refuses,
 * throws, turns a nested loop or closes windows.
 */
#include "ValidatorComponentHost.h"

#include <algorithm>

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include "LoopTurns.h"

namespace {

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

void ValidatorComponentHost::noteBreach(const std::string& what)
{
    // An empty breach_ means none so far, so later breaches never replace the first.
    if (breach_.empty())
        breach_ = what;
}

HRESULT ValidatorComponentHost::EmbedComponent(QWidget* widget, QWidget* page,
                                               const QPoint& position, bool visible)
{
    if (!onGuiThread()) {
        noteBreach("EmbedComponent was called off the GUI thread");
        return E_FAIL;
    }
    // made also answers null for a null widget, so this covers that case too.
    if (!made(widget) || !page) {
        noteBreach("EmbedComponent was given a widget this host did not make, or no page");
        return E_FAIL;
    }
    if (behaviour == ContentBehaviour::NestedLoop)
        turnLoop();
    if (behaviour == ContentBehaviour::ThrowInEmbed)
        throw HostException();
    // The nested loop may have let the module delete either of them.
    Content* content = made(widget);
    if (!content)
        return E_FAIL;
    // setParent hides the widget and puts it at (0, 0) in its new parent, so the move and the
    // visibility must follow it.
    widget->setParent(page);
    widget->move(position);
    widget->setVisible(visible);
    content->embedded = true;
    content->placeholder = page;
    // Closing can take the page and the widget with it, so nothing after this touches either.
    if (behaviour == ContentBehaviour::CloseInEmbed)
        closeAndDelete(page->window());
    return S_OK;
}

HRESULT ValidatorComponentHost::CreateComponent(const Guid* classId, int, QWidget** widget, void*,
                                                void*)
{
    // Recorded before the checks, so createCalls counts refused calls too.
    classesAskedFor_.push_back(classId ? *classId : Guid());
    if (!onGuiThread()) {
        noteBreach("CreateComponent was called off the GUI thread");
        return E_FAIL;
    }
    if (!classId || !widget) {
        noteBreach("CreateComponent was called with a null class or out-pointer");
        return E_FAIL;
    }
    // Noted, but the call still goes on, unlike the two breaches above.
    if (*widget)
        noteBreach("CreateComponent's out-pointer was not set to null first");
    switch (behaviour) {
    case ContentBehaviour::Refuse:
        return E_FAIL;
    // Success with the out-pointer left as it was: the caller has to test the pointer as well as
    // the result.
    case ContentBehaviour::NoWidget:
        return S_OK;
    case ContentBehaviour::ThrowInCreate:
        throw HostException();
    case ContentBehaviour::NestedLoop:
        turnLoop();
        break;
    case ContentBehaviour::CloseInCreate:
        // Closing one window may delete another in the list; its guard is then null and it is
        // skipped. The content is still made afterwards.
        for (const QPointer<QWidget>& window : watched) {
            if (window)
                closeAndDelete(window);
        }
        break;
    default:
        break;
    }
    // Has no parent until it is embedded, so until then the destructor is what frees it.
    auto* content = new QWidget;
    content->setObjectName(QString::fromStdString(classId->toString()));
    contents_.push_back(Content{content, *classId, false, nullptr});
    *widget = content;
    return S_OK;
}

ValidatorComponentHost::Content* ValidatorComponentHost::made(const QWidget* widget)
{
    // Without the null test, a null widget would match the first record whose content has been
    // deleted.
    auto found = std::find_if(contents_.begin(), contents_.end(),
                              [widget](const Content& c) { return widget && c.widget == widget; });
    // Points into the vector: a later CreateComponent or forgetDeleted can invalidate it.
    return found == contents_.end() ? nullptr : &*found;
}

int ValidatorComponentHost::liveContents() const
{
    return int(std::count_if(contents_.begin(), contents_.end(),
                             [](const Content& c) { return !c.widget.isNull(); }));
}

int ValidatorComponentHost::liveContents(const QWidget* window) const
{
    // window() gives the top-level ancestor, so a content not yet embedded counts as its own
    // window.
    return int(std::count_if(contents_.begin(), contents_.end(), [&](const Content& c) {
        return c.widget && c.widget->window() == window;
    }));
}

int ValidatorComponentHost::liveContents(const QWidget* window, const Guid& classId) const
{
    return int(std::count_if(contents_.begin(), contents_.end(), [&](const Content& c) {
        return c.widget && c.classId == classId && c.widget->window() == window;
    }));
}

int ValidatorComponentHost::liveContents(const Guid& classId) const
{
    return int(std::count_if(contents_.begin(), contents_.end(),
                             [&](const Content& c) { return c.widget && c.classId == classId; }));
}

void ValidatorComponentHost::forgetDeleted()
{
    // classesAskedFor_ is left alone, so createCalls does not drop.
    contents_.erase(std::remove_if(contents_.begin(), contents_.end(),
                                   [](const Content& c) { return c.widget.isNull(); }),
                    contents_.end());
}

ValidatorComponentHost::~ValidatorComponentHost()
{
    for (const Content& content : contents_) {
        if (content.widget && !content.widget->parent())
            delete content.widget.data();
    }
}
