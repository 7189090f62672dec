#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "tabcommon/tabDialogInfo.h"
#include <patcheditor/ComBase.h>

class CTabDialogPeer;
class CVelmoraTabWidget;
class IComponentHost;
class QShortcut;
class QString;
class QVariant;

namespace NSTabCommon {

class PageStack;
class PendingShortcuts;
void showPageCallback(QObject* object, int number);

// The frame of a tabbed window whose page contents are made by the host: a tab bar, a stack of
// page placeholders, colours, font and size. A page's content is asked of the component host on
// the page's first visit. Requests to show a page travel through the host's dispatcher and are
// carried out on the GUI thread after the requesting call has returned.
//
// Every choice of a page (the opening page, the host's requests and private data, a click, a key,
// assistive technology) takes the next choice number, and each request carries the number of the
// choice it carries out: a request whose choice is no longer the latest changes nothing when it
// arrives, so the choice made last stands however the requests arrive.
//
// The frame is whole or not made: the constructor throws std::bad_alloc when a part of it cannot
// be made, and leaves nothing behind.
class CTabDialog : public QWidget {
    Q_OBJECT

public:
    CTabDialog(std::uint8_t pageCount, IComponentHost* hostServices, QWidget* parent,
               const char* name, Qt::WindowFlags flags);
    ~CTabDialog() override;

    // Dialog background and the tab bar's tab background.
    virtual void setBGColour(QColor colour);

    void setDisabledFontColour(QColor colour);
    void setDisabledTabColour(QColor colour);
    // Background for page contents made from now on, the tab bar and the page stack. With
    // `refresh`, the current tab is requested again, unless another choice is made before the
    // request arrives.
    void setPageColour(QColor colour, bool refresh);
    void setMinimumDialogSize(int width, int height);

    // Registers the next page; beyond the page count nothing is registered.
    void addPage(Guid classId, const QString& title);
    HRESULT getPrivateData(QVariant* out);
    // The host's choice of a tab by its number (see tabNumberOf): the tab becomes current during
    // the call and its page, while it has no content, is requested. Anything else changes nothing.
    HRESULT setPrivateData(const QVariant* in);
    // The tab number that private data names. A number gives itself when it is a whole number that
    // fits an int: held as an integer, a floating-point value, or decimal text (2, 2.0, "2",
    // "2.0", "2e0", surrounding blanks ignored). Any other number (a fraction, beyond an int,
    // infinite, not a number) gives -1, which, like any negative number, names no tab. Anything
    // that is no number (an empty variant, a boolean, a character, text that is not a decimal
    // number in full) gives 0.
    static int tabNumberOf(const QVariant& data);

    // The dialog's first size: its minimum size hint, at least 711 x 601.
    static QSize initialSize(QSize minimumSizeHint);

    // [GUI thread] Where a new window opens: `page` becomes current at once, without its content,
    // and the opening request is posted, which once the loop turns makes its content, unless a
    // later choice was made meanwhile. Throws std::bad_alloc when the request cannot be made;
    // without a dispatcher, or while the application object goes, the window opens without it.
    void openAt(int page);

    // The two halves of a page request. Nothing escapes either.
    // [any thread] The host's choice of `page`, carried out on the GUI thread after this call
    // returns, through the host's dispatcher. A number that names no page is no choice: its
    // request is dropped when it arrives.
    void requestPage(int page);
    // [GUI thread] The host's choice of `page` now: makes its content on the first visit, then
    // selects its tab. A number with no registered page is ignored.
    void showPageNow(int page);

    // Whether the window has accepted a close that deletes it. From then on it makes no content and
    // calls nothing of the host, though its deletion is still to come.
    bool closing() const { return closeAccepted; }

public slots:
    // Both halves in one number, for hosts that invoke the slot by name:
    // ipage >= 0 is requestPage(ipage), ipage < 0 is showPageNow(~ipage).
    void showPage(int ipage);

protected:
    // The colours a derived window gives itself right after construction. The frame is built in
    // them instead of the defaults, so each palette is set once, before the widget has children.
    struct InitialColours {
        QColor background; // the dialog's (setBGColour)
        QColor page;       // page contents', the tab bar's and the page stack's (setPageColour)
    };

    CTabDialog(std::uint8_t pageCount, IComponentHost* hostServices, QWidget* parent,
               const char* name, Qt::WindowFlags flags, const InitialColours& colours);

    // Notes an accepted close, and keeps the Close key to a window of its own.
    bool event(QEvent* event) override;
    // Makes the window's keys on its first show (see makeShowKeys). Nothing thrown leaves it.
    void showEvent(QShowEvent* event) override;
    // The keys the window makes on its first show, into `pending`: the tab switch keys and the
    // Close key. Throws when one cannot be made; the window then keeps none of them and tries
    // again on its next show. A window that adds keys of its own calls this too.
    virtual void makeShowKeys(PendingShortcuts& pending);

private:
    // Looks inside the frame for the tests and the fuzz target (tabcommon/CTabDialogPeer.h).
    friend class ::CTabDialogPeer;
    friend void showPageCallback(QObject* object, int number);

    using Choice = std::uint64_t;

    int registeredPageCount() const;
    const tabDialogInfo* pageInfo(int page) const;

    bool namesPage(int page) const { return page >= 0 && page < registeredPageCount(); }
    bool hasContent(int page) const;
    // A new choice of a page: every request carrying an earlier one is superseded. Any thread.
    Choice makeChoice() noexcept { return latestChoice.fetch_add(1) + 1; }
    bool isLatest(Choice choice) const noexcept { return latestChoice.load() == choice; }
    // Posts a request that carries out `choice` for `page`; false when none was queued.
    bool postRequest(int page, Choice choice) noexcept;
    // [GUI thread] A request for `page` that carries out `choice` has arrived.
    void carryOut(int page, Choice choice) noexcept;
    // The host or the user chooses `tab`: it becomes current, and its page is requested while it
    // has no content.
    void chooseTab(int tab);
    void showRegisteredPageNow(int page, Choice choice);
    // Asks the host for the page's content and lays it out in its placeholder. The host may turn
    // the event loop meanwhile and the dialog be deleted or closed: `self` tells, and nothing of
    // the dialog is touched once it reads null.
    void createPageContent(tabDialogInfo& info, const QPointer<CTabDialog>& self);
    // The page stack's aboutToShow: a choice of the page, unless it is the echo of the page being
    // shown now. A tab that became current otherwise (a click, the keys, assistive technology, the
    // host's own changeTab) is a choice.
    void requestRaisedPage(int page);
    // A press on the tab that is current already chooses it again.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The Close key works while the window is a window of its own, not inside a host's window.
    void followWindowState();

    // Room for every page the dialog was made for, held in place: a window's pages cost no
    // allocation each.
    std::vector<tabDialogInfo> pageInfos;
    // The pages added so far, which fill pageInfos from the start.
    int registeredPages = 0;
    PageStack* pageStack = nullptr;
    CVelmoraTabWidget* tabWidget = nullptr;
    IComponentHost* hostServices;
    QColor pageColour;
    // The page whose tab the immediate path is changing, or -1: its echo from the page stack is
    // not a choice.
    int pageBeingShown = -1;
    // The number of the latest choice of a page; 0 before the first. Any thread makes choices
    // (requestPage).
    std::atomic<Choice> latestChoice{0};
    bool closeAccepted = false;
    // Whether the keys of the first show are made; until then each show tries again.
    bool showKeysMade = false;
    QPointer<QShortcut> closeKey;
};

} // namespace NSTabCommon
