#include "tabcommon/CTabDialog.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <new>

#include <QFont>
#include <QGridLayout>
#include <QPoint>
#include <QSignalBlocker>
#include <QStringBuilder>
#include <QVariant>

#include "hostapi/CVelmoraTabWidget.h"
#include "hostapi/IComponentHost.h"
#include "tabcommon/PageStack.h"
#include "tabcommon/PanelColours.h"
#include "tabcommon/ShowPageAction.h"
#include "tabcommon/TabSwitchKeys.h"

namespace NSTabCommon {

namespace {

const QSize smallestInitialSize(711, 601);
const QRect pageStackArea(19, 42, 710, 530);
constexpr int tabWidth = 116;

// "page" followed by the page number in decimal. Formatted by hand: QString::arg parses its
// pattern and formats the number into a temporary string for each page.
QString placeholderName(int page)
{
    char name[16] = "page";
    const char* end = std::to_chars(name + 4, std::end(name), page).ptr;
    return QString::fromLatin1(name, end - name);
}

} // namespace

CTabDialog::CTabDialog(std::uint8_t pageCount, IComponentHost* hostServices, QWidget* parent,
                       const char* name, Qt::WindowFlags flags)
    : CTabDialog(pageCount, hostServices, parent, name, flags,
                 InitialColours{defaultPanelColour, defaultPanelColour})
{
}

CTabDialog::CTabDialog(std::uint8_t pageCount, IComponentHost* hostServices, QWidget* parent,
                       const char* name, Qt::WindowFlags flags, const InitialColours& colours)
    : QWidget(parent, flags), hostServices(hostServices)
{
    // One string for the object name and the caption.
    const QString caption = name ? QString::fromLatin1(name) : QString();
    if (name)
        setObjectName(caption);

    QFont dialogFont = font();
    dialogFont.setFamily(QStringLiteral("Velmora Dot Font 1"));
    setFont(dialogFont);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->setObjectName(QStringLiteral("MeterWindowLayout"));

    if (name)
        setWindowTitle(caption);

    // Only the dialog's own background can take the colour yet: the tab bar does not exist.
    pageColour = colours.page;
    CTabDialog::setBGColour(colours.background);

    tabWidget = new (std::nothrow) CVelmoraTabWidget(this, "TabWidget");
    if (tabWidget) {
        setPaletteBackgroundColor(tabWidget, colours.page);
        tabWidget->setEnblFontColor(QColor(255, 255, 255));
        tabWidget->setDisablFontColor(QColor(0, 0, 0));
        tabWidget->setTitleString(QString());
        tabWidget->setTabWidth(tabWidth);
        tabWidget->setAnchor(true);
        tabWidget->setWidgetStackAnchor(true);
    }

    // The stack belongs under the tab bar; without one it stays in the dialog so it is still owned.
    pageStack = new (std::nothrow) PageStack(tabWidget ? static_cast<QWidget*>(tabWidget) : this);
    if (pageStack) {
        pageStack->setObjectName(QStringLiteral("pageStack"));
        pageStack->setGeometry(pageStackArea);
        setPaletteColors(pageStack, QColor(255, 255, 255), colours.page);
        pageStack->setLineWidth(0);
    }

    if (tabWidget)
        layout->addWidget(tabWidget, 0, 0);

    resize(initialSize(minimumSizeHint()));
    setAttribute(Qt::WA_WState_Polished, false);

    if (tabWidget && pageStack) {
        connect(tabWidget, &CVelmoraTabWidget::tabChanged, pageStack, &PageStack::raiseWidget);
        connect(pageStack, &PageStack::aboutToShow, this, &CTabDialog::showPage);
        installTabSwitchKeys(this, tabWidget);
    }

    pageInfos.resize(pageCount);
}

CTabDialog::~CTabDialog()
{
    pageInfos.clear();
}

QSize CTabDialog::initialSize(QSize minimumSizeHint)
{
    return minimumSizeHint.expandedTo(smallestInitialSize);
}

void CTabDialog::setBGColour(QColor colour)
{
    setPaletteBackgroundColor(this, colour);
    if (tabWidget)
        tabWidget->setTabBGColour(colour);
}

void CTabDialog::setDisabledFontColour(QColor colour)
{
    if (tabWidget)
        tabWidget->setDisablFontColor(colour);
}

void CTabDialog::setDisabledTabColour(QColor colour)
{
    if (tabWidget)
        tabWidget->setDisablTabColor(colour);
}

void CTabDialog::setPageColour(QColor colour, bool refresh)
{
    pageColour = colour;
    if (tabWidget) {
        setPaletteBackgroundColor(tabWidget, colour);
        // With no current tab there is nothing to refresh; -1 would read as "show page 0 now".
        const int current = tabWidget->tabId();
        if (refresh && current >= 0)
            showPage(current);
    }
    if (pageStack)
        setPaletteBackgroundColor(pageStack, colour);
}

void CTabDialog::setMinimumDialogSize(int width, int height)
{
    setMinimumSize(width, height);
}

int CTabDialog::registeredPageCount() const
{
    return int(
        std::count_if(pageInfos.begin(), pageInfos.end(),
                      [](const std::unique_ptr<tabDialogInfo>& info) { return bool(info); }));
}

const tabDialogInfo* CTabDialog::pageInfo(int page) const
{
    if (page < 0 || page >= int(pageInfos.size()))
        return nullptr;
    return pageInfos[page].get();
}

void CTabDialog::addPage(Guid classId, const QString& title)
{
    const int n = registeredPageCount();
    if (n >= int(pageInfos.size()))
        return;

    auto* page = new QWidget(pageStack ? static_cast<QWidget*>(pageStack) : this);
    page->setObjectName(placeholderName(n));
    if (pageStack)
        pageStack->addWidget(page, n);

    if (tabWidget) {
        // Joined in one allocation of the final length: appending to the string the tab bar
        // shares would copy it first and grow it again for the title.
        const QString titles = tabWidget->titleString();
        if (titles.isEmpty())
            tabWidget->setTitleString(title);
        else
            tabWidget->setTitleString(titles % QLatin1Char(';') % title);
    }

    pageInfos[n] = std::make_unique<tabDialogInfo>(tabDialogInfo{classId, page, false});
}

void CTabDialog::showPage(int ipage)
{
    // A slot reached from the host, from signals and from the dispatcher: nothing may escape it.
    try {
        if (ipage >= 0)
            postShowPageRequest(this, ipage);
        else
            showPageNow(~ipage);
    } catch (...) {
    }
}

void CTabDialog::showPageNow(int page)
{
    if (page >= registeredPageCount())
        return;
    tabDialogInfo* info = pageInfos[page].get();
    if (info && !info->created && hostServices)
        createPageContent(*info);
    if (tabWidget) {
        // The tab change raises the page in the stack, whose aboutToShow would post a request for
        // the page being shown right now. Such an echo is at best redundant; two of them for
        // different pages re-request each other for ever. A click still reaches showPage, as it
        // changes the tab outside this call.
        const QSignalBlocker noEcho(pageStack);
        tabWidget->changeTab(page);
    }
}

void CTabDialog::createPageContent(tabDialogInfo& info)
{
    QWidget* content = nullptr;
    Guid classId = info.classId;
    const HRESULT result = hostServices->CreateComponent(&classId, 1, &content, nullptr, nullptr);
    if (FAILED(result) || !content)
        return;

    const QPoint origin(0, 0);
    hostServices->EmbedComponent(content, info.page, origin, true);
    auto* layout = new QGridLayout(info.page);
    layout->setContentsMargins(0, 0, 0, 0);
    setPaletteBackgroundColor(content, pageColour);
    layout->addWidget(content, 0, 0);
    info.created = true;
}

HRESULT CTabDialog::getPrivateData(QVariant* out)
{
    if (!out)
        return E_FAIL;
    *out = QVariant(tabWidget ? tabWidget->tabId() : -1);
    return S_OK;
}

HRESULT CTabDialog::setPrivateData(const QVariant* in)
{
    if (!in)
        return E_FAIL;
    const QVariant copy(*in);
    if (tabWidget)
        tabWidget->changeTab(copy.toInt());
    return S_OK;
}

} // namespace NSTabCommon
