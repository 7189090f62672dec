#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "tabcommon/tabDialogInfo.h"
#include <patcheditor/ComBase.h>

class CVelmoraTabWidget;
class IComponentHost;
class QString;
class QVariant;

namespace NSTabCommon {

class PageStack;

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
    HRESULT setPrivateData(const QVariant* in);

    // The parts of the frame, for hosts and tests that look inside.
    CVelmoraTabWidget* tabBar() const { return tabWidget; }
    PageStack* pages() const { return pageStack; }
    QColor currentPageColour() const { return pageColour; }
    int pageCapacity() const { return int(pageInfos.size()); }
    int registeredPageCount() const;
    const tabDialogInfo* pageInfo(int page) const;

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

    void showEvent(QShowEvent* event) override;

public:
    // The two halves of a page request. Nothing escapes either.
    // [any thread] Posts a request to show `page`; it is carried out on the GUI thread after this
    // call returns, through the host's dispatcher.
    void requestPage(int page);
    // [GUI thread] Shows `page` now: makes its content on the first visit, then selects its tab.
    // A number with no registered page is ignored.
    void showPageNow(int page);

public slots:
    // Both halves in one number, for hosts that invoke the slot by name:
    // ipage >= 0 is requestPage(ipage), ipage < 0 is showPageNow(~ipage).
    void showPage(int ipage);

private:
    void showRegisteredPageNow(int page);
    // Asks the host for the page's content and lays it out in its placeholder. The host may turn
    // the event loop meanwhile and the dialog be deleted: `self` tells, and nothing of the dialog
    // is touched once it reads null.
    void createPageContent(tabDialogInfo& info, const QPointer<CTabDialog>& self);
    // The page stack's aboutToShow: requests the page, unless it is the page being shown now.
    void requestRaisedPage(int page);

    std::vector<std::unique_ptr<tabDialogInfo>> pageInfos;
    PageStack* pageStack = nullptr;
    CVelmoraTabWidget* tabWidget = nullptr;
    IComponentHost* hostServices;
    QColor pageColour;
    // The page whose tab the immediate path is changing, or -1: its echo from the page stack is
    // not requested again.
    int pageBeingShown = -1;
    bool switchKeysMade = false;
};

} // namespace NSTabCommon
