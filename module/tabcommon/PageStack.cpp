#include "tabcommon/PageStack.h"

#include <algorithm>

#include <QChildEvent>
#include <QPointer>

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
    const bool focusOnPrevious = focused && previous && previous->isAncestorOf(focused);

    // Updates held back while the pages change over, so that the stack paints once; a stack not
    // shown paints nothing anyway.
    const bool repaint = isVisible() && updatesEnabled();
    if (repaint)
        setUpdatesEnabled(false);
    front = page;
    if (previous) {
        previous->clearFocus();
        changeOverStep([previous] { previous->hide(); });
    }
    page->setGeometry(contentsRect());
    changeOverStep([page] { page->show(); });
    if (focusOnPrevious) {
        if (QWidget* remembered = page->focusWidget())
            remembered->setFocus();
        else if (QWidget* next = firstFocusableIn(page, focused))
            next->setFocus();
        else
            page->setFocus();
    }
    if (repaint)
        setUpdatesEnabled(true);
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
