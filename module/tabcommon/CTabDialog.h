#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QColor>
#include <QSize>
#include <QWidget>

#include <patcheditor/ComBase.h>
#include "tabcommon/tabDialogInfo.h"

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

public slots:
    // ipage >= 0: show page ipage later, on the GUI thread; callable from any thread.
    // ipage < 0: show page ~ipage now (GUI thread only).
    void showPage(int ipage);

private:
    void showPageNow(int page);
    void createPageContent(tabDialogInfo& info);

    std::vector<std::unique_ptr<tabDialogInfo>> pageInfos;
    PageStack* pageStack = nullptr;
    CVelmoraTabWidget* tabWidget = nullptr;
    IComponentHost* hostServices;
    QColor pageColour;
};

} // namespace NSTabCommon
