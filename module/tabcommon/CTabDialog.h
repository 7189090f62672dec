#pragma once

#include <atomic>
#include <climits>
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
class QString;
class QVariant;

namespace NSTabCommon {

class PageStack;
class PendingShortcuts;

// The frame of a tabbed window whose page contents are made by the host: a tab bar, a stack of
// page placeholders, colours, font and size. A page's content is asked of the component host on
// the page's first visit. Requests to show a page travel through the host's dispatcher and are
// carried out on the GUI thread after the requesting call has returned.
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
    // `refresh`, the current tab is requested again.
    void setPageColour(QColor colour, bool refresh);
    void setMinimumDialogSize(int width, int height);

    // Registers the next page; beyond the page count nothing is registered.
    void addPage(Guid classId, const QString& title);
    HRESULT getPrivateData(QVariant* out);
    // The host's choice of a tab by its number (see tabNumberOf): the tab becomes current during
    // the call and its page, while it has no content, is requested. Anything else changes nothing.
    HRESULT setPrivateData(const QVariant* in);
    // The tab number that private data names: a whole number that fits an int, as an integer, a
    // floating-point value or text (2, 2.0, "2", "2.0"), gives itself; data that is no number
    // gives 0; a fraction (2.5) or a number beyond an int gives -1, which, like any negative
    // number, names no tab.
    static int tabNumberOf(const QVariant& data);

    // The dialog's first size: its minimum size hint, at least 711 x 601.
    static QSize initialSize(QSize minimumSizeHint);

protected:
    // The colours a derived window gives itself right after construction. The frame is built in
    // them instead of the defaults, so each palette is set once, before the widget has children.
    struct InitialColours {
        QColor background; // the dialog's (setBGColour)
        QColor page;       // page contents', the tab bar's and the page stack's (setPageColour)
    };

    CTabDialog(std::uint8_t pageCount, IComponentHost* hostServices, QWidget* parent,
               const char* name, Qt::WindowFlags flags, const InitialColours& colours);

    // Makes the window's keys on its first show (see makeShowKeys). Nothing thrown leaves it.
    void showEvent(QShowEvent* event) override;
    // The keys the window makes on its first show, into `pending`: the tab switch keys, when it
    // has its tab bar and page stack. Throws when one cannot be made; the window then keeps none of
    // them and tries again on its next show. A window that adds keys of its own calls this too.
    virtual void makeShowKeys(PendingShortcuts& pending);

public:
    // [GUI thread] Where a new window opens: `page` becomes current at once, without its content,
    // and the opening request is posted, which once the loop turns makes the content of the page
    // then current. Any choice of a page made before it arrives supersedes it.
    void openAt(int page);

    // The two halves of a page request. Nothing escapes either.
    // [any thread] Posts a request to show `page`; it is carried out on the GUI thread after this
    // call returns, through the host's dispatcher.
    void requestPage(int page);
    // [GUI thread] Shows `page` now: makes its content on the first visit, then selects its tab.
    // A number with no registered page is ignored.
    void showPageNow(int page);

public slots:
    // Both halves in one number, for hosts that invoke the slot by name:
    // ipage >= 0 is requestPage(ipage), ipage < 0 is showPageNow(~ipage). A number that names a
    // page is the host's choice and supersedes the opening request.
    void showPage(int ipage);

private:
    // Looks inside the frame for the tests and the fuzz target (tabcommon/CTabDialogPeer.h).
    friend class ::CTabDialogPeer;

    int registeredPageCount() const;
    const tabDialogInfo* pageInfo(int page) const;

    // The number the opening request carries in place of a page. No page has it; showPage never
    // shows it now, and a host's request for it by name arrives after the opening request.
    static constexpr int openingPageRequest = INT_MAX;

    bool namesPage(int page) const { return page >= 0 && page < registeredPageCount(); }
    bool hasContent(int page) const;
    // The host chooses `tab`: it becomes current, and its page is requested while it has no
    // content. Supersedes the opening request.
    void chooseTab(int tab);
    void showRegisteredPageNow(int page);
    // Asks the host for the page's content and lays it out in its placeholder. The host may turn
    // the event loop meanwhile and the dialog be deleted: `self` tells, and nothing of the dialog
    // is touched once it reads null.
    void createPageContent(tabDialogInfo& info, const QPointer<CTabDialog>& self);
    // The page stack's aboutToShow: requests the page, unless it is the page being shown now. A
    // tab that became current otherwise (a click, the keys, the host's own changeTab) is a choice
    // and supersedes the opening request.
    void requestRaisedPage(int page);
    // A press on the tab that is current already chooses it again: its page, while it has no
    // content, is requested.
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // not requested again.
    int pageBeingShown = -1;
    // Whether the opening request, once it arrives, still makes the current page. Cleared by the
    // host's first choice, which may come from any thread (ShowEditorPage), or by its arrival.
    std::atomic<bool> openingPending{false};
    // Whether the keys of the first show are made; until then each show tries again.
    bool showKeysMade = false;
};

} // namespace NSTabCommon
