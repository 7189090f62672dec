#include "tabcommon/PageStack.h"

#include <algorithm>

#include <QChildEvent>

#include "tabcommon/PagesBesideTabBar.h"

namespace NSTabCommon {

namespace {

// The first widget after `from` in the focus chain that takes focus by Tab and lies inside
// `page`, or null.
QWidget* firstFocusableIn(QWidget* page, QWidget* from)
{
    for (QWidget* candidate = from->nextInFocusChain(); candidate && candidate != from;
         candidate = candidate->nextInFocusChain()) {
        if ((candidate->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !candidate->focusProxy() &&
            candidate->isEnabled() && candidate->isVisibleTo(page) && page->isAncestorOf(candidate))
            return candidate;
    }
    return nullptr;
}

// The nearest ancestor of `widget` inside its window that takes focus by Tab and can have it now,
// or null.
QWidget* focusableAncestor(QWidget* widget)
{
    for (QWidget* ancestor = widget->parentWidget(); ancestor && !ancestor->isWindow();
         ancestor = ancestor->parentWidget()) {
        if ((ancestor->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && ancestor->isEnabled() &&
            ancestor->isVisible())
            return ancestor;
    }
    return nullptr;
}

// One step of bringing a page to the front. Qt's hide() and show() allocate (Qt 6.8 makes the
// accessible interface of each child it announces hidden or shown); when an allocation fails the
// widget has already changed its state, hidden or shown, and the other page must still change
// its own, so that exactly the front page shows.
template <typename Step> void changeOverStep(Step step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

PageStack::PageStack(QWidget* parent) : QFrame(parent)
{
    presentPagesBesideTabBar();
}

void PageStack::reserve(int pages) noexcept
{
    try {
        pagesById.reserve(std::size_t(std::max(pages, 0)));
    } catch (...) {
    }
}

int PageStack::entryIndex(int id) const
{
    const auto found = std::find_if(pagesById.begin(), pagesById.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    return found != pagesById.end() ? int(found - pagesById.begin()) : -1;
}

void PageStack::addWidget(QWidget* widget, int id)
{
    if (!widget)
        return;
    const int known = entryIndex(id);
    if (known >= 0)
        pagesById[known].second = widget;
    else
        pagesById.emplace_back(id, widget);
    if (widget->parentWidget() != this)
        widget->setParent(this);
    if (!front) {
        front = widget;
        widget->setGeometry(contentsRect());
        widget->show();
    } else if (widget != front) {
        widget->hide();
    }
}

QWidget* PageStack::widget(int id) const
{
    const int known = entryIndex(id);
    return known >= 0 ? pagesById[known].second : nullptr;
}

int PageStack::frontId() const
{
    for (const auto& [key, page] : pagesById) {
        if (page == front)
            return key;
    }
    return -1;
}

void PageStack::showWidget(int id)
{
    if (QWidget* page = widget(id); page && page != front)
        bringToFront(page);
}

void PageStack::raiseWidget(int id)
{
    QWidget* page = widget(id);
    if (!page || page == front)
        return;
    // Called from the tab bar's signal: nothing thrown goes back into the bar.
    try {
        if (announce(id, page))
            bringToFront(page);
    } catch (...) {
    }
}

bool PageStack::announce(int id, QWidget* page)
{
    // A slot on aboutToShow may delete the stack or take the page away.
    QPointer<PageStack> self;
    try {
        self = this;
    } catch (...) {
        // Nothing could be checked after the signal: the page comes to the front unannounced, as
        // the bar shows its tab, and is asked for on its next visit.
        return true;
    }
    // What a slot throws stays here; the page still follows the bar.
    try {
        emit aboutToShow(id);
    } catch (...) {
    }
    return self && widget(id) == page;
}

void PageStack::bringToFront(QWidget* page)
{
    QWidget* previous = front;
    // Focus inside the page going away follows to the page coming in, as a tab change by
    // keyboard expects.
    QWidget* focused = window()->focusWidget();
    // Focus held for the page going away counts as in it: it is on its way there.
    const bool heldForPrevious =
        focusAwaiting && focusAwaiting == previous && focused == focusHolder.data();
    const bool focusOnPrevious =
        heldForPrevious || (focused && previous && previous->isAncestorOf(focused));

    // Where it goes: the page's own focus widget from an earlier visit, else the first in the
    // chain; with neither (the content is still to come), the holder (see holdFocusFor).
    QWidget* target = nullptr;
    QWidget* holder = nullptr;
    if (focusOnPrevious) {
        target = page->focusWidget();
        if (!target)
            target = firstFocusableIn(page, focused ? focused : page);
        if (!target)
            holder = focusableAncestor(this);
    }

    // Updates held back while the pages change over, so that the stack paints once; a stack not
    // shown paints nothing anyway.
    const bool repaint = isVisible() && updatesEnabled();
    if (repaint)
        setUpdatesEnabled(false);
    stopHoldingFocus();
    // Moved before the page hides, which would hand it to the next widget in the chain at once
    // (and tell a screen reader so).
    if (holder)
        holder->setFocus(Qt::OtherFocusReason);
    else if (focusOnPrevious && focused)
        focused->clearFocus();
    front = page;
    if (previous) {
        previous->clearFocus();
        changeOverStep([previous] { previous->hide(); });
    }
    page->setGeometry(contentsRect());
    changeOverStep([page] { page->show(); });
    if (target)
        target->setFocus();
    else if (focusOnPrevious)
        holdFocusFor(page, holder);
    if (repaint)
        setUpdatesEnabled(true);
}

void PageStack::holdFocusFor(QWidget* page, QWidget* holder)
{
    focusAwaiting = page;
    focusHolder = holder;
    page->installEventFilter(this);
}

void PageStack::stopHoldingFocus()
{
    if (focusAwaiting)
        focusAwaiting->removeEventFilter(this);
    focusAwaiting = nullptr;
    focusHolder = nullptr;
}

bool PageStack::eventFilter(QObject* watched, QEvent* event)
{
    // Content is embedded by reparenting it into the page, and is shown and laid out after that,
    // in the same call: the focus is passed on once the call has returned.
    if (watched == focusAwaiting && event->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &PageStack::passHeldFocusOn, Qt::QueuedConnection);
    return false;
}

void PageStack::passHeldFocusOn()
{
    // Run by the event loop: nothing thrown goes back into it.
    try {
        QWidget* page = focusAwaiting;
        // The user, or the page itself, has put the focus somewhere else meanwhile: it stays.
        if (!page || page != front || window()->focusWidget() != focusHolder.data()) {
            stopHoldingFocus();
            return;
        }
        // Otherwise the page waits on for content that takes focus (a child added that does not,
        // its layout for one, changes nothing).
        if (QWidget* first = firstFocusableIn(page, page)) {
            stopHoldingFocus();
            first->setFocus(Qt::TabFocusReason);
        }
    } catch (...) {
    }
}

void PageStack::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (front)
        front->setGeometry(contentsRect());
}

void PageStack::childEvent(QChildEvent* event)
{
    QFrame::childEvent(event);
    if (event->type() == QEvent::ChildRemoved)
        removeWidget(event->child());
}

void PageStack::removeWidget(QObject* gone)
{
    const auto entry = std::find_if(pagesById.begin(), pagesById.end(),
                                    [gone](const auto& known) { return known.second == gone; });
    if (entry == pagesById.end())
        return;
    const bool wasFront = entry->second == front;
    const auto next = pagesById.erase(entry);
    if (!wasFront)
        return;
    front = nullptr;
    // The neighbour comes to the front, the one after the widget gone if there is one.
    if (next != pagesById.end())
        bringToFront(next->second);
    else if (!pagesById.empty())
        bringToFront(pagesById.back().second);
}

} // namespace NSTabCommon
