#pragma once

#include <utility>
#include <vector>

#include <QFrame>
#include <QPointer>

class QChildEvent;
class QResizeEvent;

namespace NSTabCommon {

// A stack of page widgets addressed by id: the front widget fills the contents rectangle, the
// others are hidden. Raising a widget that is not already at the front announces it with
// aboutToShow(id) first; raising the front widget again, or adding widgets, announces nothing, so
// a tab bar and a stack connected both ways settle after one round.
//
// It keeps no layout: a window holds six pages and shows one, so positioning the front page on
// resize and on raise is all the layout work there is, and the stack costs one frame and its table.
class PageStack : public QFrame {
    Q_OBJECT

public:
    explicit PageStack(QWidget* parent = nullptr);

    // Makes room for `pages` widgets at once, so that adding them allocates the table only once.
    // Without the room (no memory), adding makes it as it goes.
    void reserve(int pages) noexcept;

    // Adds `widget` under `id` and makes it a child of the stack. The first widget comes to the
    // front; later ones are hidden behind it. A widget added under an id in use takes the id over.
    void addWidget(QWidget* widget, int id);
    QWidget* widget(int id) const;
    // The front widget, or null when the stack is empty.
    QWidget* currentWidget() const { return front; }
    // Id of the front widget, or -1 when the stack is empty.
    int frontId() const;
    // Widgets in the stack.
    int count() const { return int(pagesById.size()); }

    // Brings the widget under `id` to the front without announcing it.
    void showWidget(int id);

public slots:
    void raiseWidget(int id);

signals:
    void aboutToShow(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A child deleted or moved elsewhere leaves the stack.
    void childEvent(QChildEvent* event) override;
    // Watches the front page that is waiting for content to take the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Position of the entry for `id` in pagesById, or -1.
    int entryIndex(int id) const;
    // Announces `page`, the stack's under `id`, with aboutToShow; whether it is still there after.
    bool announce(int id, QWidget* page);
    // Brings `page`, one of the stack's, to the front; announces nothing.
    void bringToFront(QWidget* page);
    void removeWidget(QObject* gone);
    // The focus was in the page going away and `page` has nothing to take it yet: its content is
    // still to come, from the request its announcement posted. `holder`, the nearest ancestor
    // that takes focus by Tab (the tab bar around the stack), has it meanwhile, where it shows
    // and the keys work, so that it is never on the empty placeholder; it goes into the content
    // once that is embedded. Without a holder no widget has it meanwhile.
    void holdFocusFor(QWidget* page, QWidget* holder);
    void stopHoldingFocus();
    // Gives the held focus to the first focusable widget of the front page, if the focus is still
    // where holding left it.
    void passHeldFocusOn();

    // (id, widget) in the order added. A stack holds a handful of pages, so a linear search is
    // as quick as a hash lookup, and the entries are all the vector allocates.
    std::vector<std::pair<int, QWidget*>> pagesById;
    QWidget* front = nullptr;
    // The front page waiting for content to take the focus, and what holds the focus meanwhile
    // (null: nothing).
    QPointer<QWidget> focusAwaiting;
    QPointer<QWidget> focusHolder;
};

} // namespace NSTabCommon
