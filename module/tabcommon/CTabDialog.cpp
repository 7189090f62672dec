#include "tabcommon/CTabDialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include <QFont>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPoint>
#include <QSignalBlocker>
#include <QStringBuilder>
#include <QVariant>

#include "tabcommon/PageStack.h"
#include "tabcommon/PagesBesideTabBar.h"
#include "tabcommon/PanelColours.h"
#include "tabcommon/PendingShortcuts.h"
#include "tabcommon/ShowPageAction.h"
#include "tabcommon/TabSwitchKeys.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/IComponentHost.h>
#include <patcheditor/ObjectNames.h>

namespace NSTabCommon {

namespace {

const QSize smallestInitialSize(711, 601);
const QRect pageStackArea(19, 42, 710, 530);
constexpr int tabWidth = 116;
const QColor pageStackForeground(255, 255, 255);

// The placeholder prefix followed by the page number in decimal. The names of a window's usual
// pages are static strings, which an object name shares without allocating. Others are formatted
// by hand: QString::arg parses its pattern and formats the number into a temporary string.
QString placeholderName(int page)
{
    static_assert(std::string_view(pagePlaceholderPrefix) == "page");
    static const QString usualNames[] = {QStringLiteral("page0"), QStringLiteral("page1"),
                                         QStringLiteral("page2"), QStringLiteral("page3"),
                                         QStringLiteral("page4"), QStringLiteral("page5")};
    if (page >= 0 && page < int(std::size(usualNames)))
        return usualNames[page];
    constexpr std::size_t prefixLength = sizeof pagePlaceholderPrefix - 1;
    char name[prefixLength + 12];
    std::memcpy(name, pagePlaceholderPrefix, prefixLength);
    const char* end = std::to_chars(name + prefixLength, std::end(name), page).ptr;
    return QString::fromLatin1(name, end - name);
}

// Gives `value` a new value for the life of the scope and puts the old one back, unless the
// dialog that holds it was deleted meanwhile.
template <typename T> class ScopedValue {
public:
    ScopedValue(const QPointer<CTabDialog>& owner, T& value, T now)
        : owner(owner), target(value), old(std::exchange(value, now))
    {
    }
    ~ScopedValue()
    {
        if (owner)
            target = old;
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    const QPointer<CTabDialog>& owner;
    T& target;
    const T old;
};

// Content the host handed over, until its page records it: deleted when the scope ends without
// keep(), unless it is gone already (with its window, during a call into the host).
class PendingContent {
public:
    explicit PendingContent(QWidget* content) : content(content) {}
    ~PendingContent()
    {
        if (!kept)
            delete content.data();
    }
    PendingContent(const PendingContent&) = delete;
    PendingContent& operator=(const PendingContent&) = delete;

    QWidget* get() const { return content.data(); }
    void keep() { kept = true; }

private:
    const QPointer<QWidget> content;
    bool kept = false;
};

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
    presentPagesBesideTabBar();
    // From now on any thread may ask for this dialog's pages.
    acceptShowPageRequests();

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

    tabWidget = new (std::nothrow) CVelmoraTabWidget(this, tabBarObjectName);
    if (tabWidget) {
        // The tab bar's palette carries the page stack's colours too: the bar paints its titles in
        // colours of its own, and the stack, its child, inherits them instead of holding a
        // palette of its own.
        setPaletteColors(tabWidget, pageStackForeground, colours.page);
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
        pageStack->setObjectName(QLatin1String(pageStackObjectName));
        pageStack->reserve(pageCount);
        pageStack->setGeometry(pageStackArea);
        if (tabWidget)
            pageStack->setAutoFillBackground(true);
        else
            setPaletteColors(pageStack, pageStackForeground, colours.page);
        pageStack->setLineWidth(0);
    }

    if (tabWidget)
        layout->addWidget(tabWidget, 0, 0);

    resize(initialSize(minimumSizeHint()));
    setAttribute(Qt::WA_WState_Polished, false);

    if (tabWidget && pageStack) {
        connect(tabWidget, &CVelmoraTabWidget::tabChanged, pageStack, &PageStack::raiseWidget);
        connect(pageStack, &PageStack::aboutToShow, this, &CTabDialog::requestRaisedPage);
        tabWidget->installEventFilter(this);
    }

    pageInfos.resize(pageCount);
}

// The page records go with the vector, before the widgets that they point to.
CTabDialog::~CTabDialog() = default;

void CTabDialog::showEvent(QShowEvent* event)
{
    // The keys are made on the first show: a window that is never shown needs none, and made with
    // the window they would cost every construction their objects. All of them or none: a show
    // that cannot make one leaves them to a later show, and nothing thrown goes on into the host's
    // show(). Made once, or a second show would leave every key ambiguous.
    if (!showKeysMade) {
        try {
            PendingShortcuts pending;
            makeShowKeys(pending);
            pending.keepAll();
            showKeysMade = true;
        } catch (...) {
        }
    }
    QWidget::showEvent(event);
}

void CTabDialog::makeShowKeys(PendingShortcuts& pending)
{
    if (tabWidget && pageStack)
        addTabSwitchKeys(pending, this, tabWidget);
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
            requestPage(current);
    }
    // A stack that inherits the bar's colours follows them; one with colours of its own is given
    // the new one too.
    if (pageStack && (!tabWidget || pageStack->testAttribute(Qt::WA_SetPalette)))
        setPaletteBackgroundColor(pageStack, colour);
}

void CTabDialog::setMinimumDialogSize(int width, int height)
{
    setMinimumSize(width, height);
}

int CTabDialog::registeredPageCount() const
{
    return registeredPages;
}

const tabDialogInfo* CTabDialog::pageInfo(int page) const
{
    return namesPage(page) ? &pageInfos[page] : nullptr;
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

    pageInfos[n] = tabDialogInfo{classId, page, false};
    ++registeredPages;
}

bool CTabDialog::hasContent(int page) const
{
    const tabDialogInfo* info = pageInfo(page);
    return info && info->created;
}

void CTabDialog::openAt(int page)
{
    if (tabWidget) {
        // The window is nobody's yet: no slot of the host's would hear this change, and the page
        // stack's echo would ask for nothing. So the bar changes quietly and the stack is turned
        // to match it.
        try {
            const QSignalBlocker quiet(tabWidget);
            tabWidget->changeTab(page);
            if (pageStack)
                pageStack->showWidget(tabWidget->tabId());
        } catch (...) {
        }
    }
    openingPending = true;
    requestPage(openingPageRequest);
}

void CTabDialog::showPage(int ipage)
{
    const int page = ipage >= 0 ? ipage : ~ipage;
    if (!namesPage(page)) {
        // Dropped when it arrives, as a request; nothing to show at once.
        if (ipage >= 0)
            requestPage(ipage);
        return;
    }
    openingPending = false;
    if (ipage >= 0)
        requestPage(page);
    else
        showPageNow(page);
}

// Both halves are reached from the host, from signals and from the dispatcher: nothing may escape
// them.
void CTabDialog::requestPage(int page)
{
    postShowPageRequest(this, page);
}

void CTabDialog::showPageNow(int page)
{
    if (page == openingPageRequest) {
        if (!openingPending.exchange(false) || !tabWidget)
            return;
        page = tabWidget->tabId();
    }
    if (!namesPage(page))
        return;
    try {
        showRegisteredPageNow(page);
    } catch (...) {
    }
}

void CTabDialog::showRegisteredPageNow(int page)
{
    // Every call out of here (into the host, or the tab bar's tabChanged to the host's slots) may
    // delete this dialog; after one, nothing of it is touched unless this still points to it.
    // Without it nothing could be checked, so a guard that cannot be made drops the visit.
    const QPointer<CTabDialog> self(this);
    tabDialogInfo* info = &pageInfos[page];
    // A page the host is making already gets no second content from a request delivered meanwhile.
    if (!info->created && !info->beingMade && hostServices) {
        const int tabBefore = tabWidget ? tabWidget->tabId() : -1;
        // Whatever the host throws stays here: the tab still changes, the next visit asks again.
        try {
            createPageContent(*info, self);
        } catch (...) {
        }
        if (!self)
            return;
        // Another tab chosen while the host worked (a click, a request it delivered) is the later
        // choice: it stands.
        if (tabWidget && tabWidget->tabId() != tabBefore)
            return;
    }
    if (tabWidget) {
        // The tab change raises the page in the stack, whose aboutToShow would post a request for
        // the page being shown right now: at best redundant, and two of them for different pages
        // would re-request each other for ever. Only that echo is dropped; a page that a host's
        // slot on tabChanged brings to the front meanwhile is requested as usual.
        const ScopedValue<int> showing(self, pageBeingShown, page);
        tabWidget->changeTab(page);
    }
}

void CTabDialog::requestRaisedPage(int page)
{
    if (page == pageBeingShown)
        return;
    openingPending = false;
    requestPage(page);
}

void CTabDialog::chooseTab(int tab)
{
    openingPending = false;
    if (tabWidget->tabId() != tab)
        // Its echo from the page stack requests the page.
        tabWidget->changeTab(tab);
    else if (!hasContent(tab))
        requestPage(tab);
}

bool CTabDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != tabWidget || event->type() != QEvent::MouseButtonPress)
        return false;
    // The press reaches the tab bar afterwards; a tab other than the current one is chosen there.
    const auto* press = static_cast<QMouseEvent*>(event);
    const int current = tabWidget->tabId();
    if (press->button() == Qt::LeftButton && current >= 0 &&
        tabWidget->tabRect(current).contains(press->position().toPoint()))
        chooseTab(current);
    return false;
}

void CTabDialog::createPageContent(tabDialogInfo& info, const QPointer<CTabDialog>& self)
{
    const ScopedValue<bool> making(self, info.beingMade, true);
    QWidget* made = nullptr;
    Guid classId = info.classId;
    const HRESULT result = hostServices->CreateComponent(&classId, 1, &made, nullptr, nullptr);
    // A widget left in `made` by a failed (or throwing) call stays the host's: it is not touched.
    if (FAILED(result) || !made)
        return;
    // Content handed back for a window that went during the call is deleted with this.
    std::unique_ptr<QWidget> handedOver(made);
    if (!self)
        return;
    // From here the content is removed on every way out that does not record it, so a later
    // visit never finds a second one in the placeholder.
    PendingContent content(handedOver.get());
    handedOver.release();

    const QPoint origin(0, 0);
    hostServices->EmbedComponent(content.get(), info.page, origin, true);
    if (!self || !content.get())
        return;
    // The layout is made whole, holding the content, before the placeholder takes it: a failure
    // on the way leaves the placeholder without one, and the next visit lays out afresh.
    auto layout = std::make_unique<QGridLayout>();
    layout->setContentsMargins(0, 0, 0, 0);
    setPaletteBackgroundColor(content.get(), pageColour);
    layout->addWidget(content.get(), 0, 0);
    // The placeholder owns its layout, the layout's cell the content.
    info.page->setLayout(layout.get());
    layout.release();
    content.keep();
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
    const int tab = tabNumberOf(*in);
    if (tabWidget && tab >= 0 && tab < tabWidget->tabCount())
        chooseTab(tab);
    return S_OK;
}

int CTabDialog::tabNumberOf(const QVariant& data)
{
    // Converted to an int directly, a number beyond an int would wrap round onto a tab, and a
    // fraction be rounded onto one.
    const int type = data.typeId();
    bool isNumber = false;
    if (type != QMetaType::Double && type != QMetaType::Float) {
        const qlonglong whole = data.toLongLong(&isNumber);
        if (isNumber)
            return whole >= INT_MIN && whole <= INT_MAX ? int(whole) : -1;
    }
    const double value = data.toDouble(&isNumber);
    if (!isNumber)
        return 0;
    const bool fitsAnInt = value >= double(INT_MIN) && value <= double(INT_MAX);
    return fitsAnInt && std::trunc(value) == value ? int(value) : -1;
}

} // namespace NSTabCommon
