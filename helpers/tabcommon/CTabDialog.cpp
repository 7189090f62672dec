#include "tabcommon/CTabDialog.h"

#include <algorithm>
#include <charconv>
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
#include <QShortcut>
#include <QSignalBlocker>
#include <QStringBuilder>
#include <QVariant>

#include "tabcommon/CloseKey.h"
#include "tabcommon/PageStack.h"
#include "tabcommon/PagesBesideTabBar.h"
#include "tabcommon/PanelColours.h"
#include "tabcommon/PendingShortcuts.h"
#include "tabcommon/PrivateDataNumber.h"
#include "tabcommon/ShowPageAction.h"
#include "tabcommon/TabSwitchKeys.h"
#include <patcheditor/CAppServer.h>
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

    // The dialog owns both as its children from here on, so a throw below deletes them with it.
    tabWidget = new CVelmoraTabWidget(this, tabBarObjectName);
    // The tab bar's palette carries the page stack's colours too: the bar paints its titles in
    // colours of its own, and the stack, its child, inherits them instead of holding a palette of
    // its own.
    setPaletteColors(tabWidget, pageStackForeground, colours.page);
    tabWidget->setEnblFontColor(QColor(255, 255, 255));
    tabWidget->setDisablFontColor(QColor(0, 0, 0));
    tabWidget->setTitleString(QString());
    tabWidget->setTabWidth(tabWidth);
    tabWidget->setAnchor(true);
    tabWidget->setWidgetStackAnchor(true);

    pageStack = new PageStack(tabWidget);
    pageStack->setObjectName(QLatin1String(pageStackObjectName));
    pageStack->reserve(pageCount);
    pageStack->setGeometry(pageStackArea);
    pageStack->setAutoFillBackground(true);
    pageStack->setLineWidth(0);

    layout->addWidget(tabWidget, 0, 0);

    resize(initialSize(minimumSizeHint()));
    setAttribute(Qt::WA_WState_Polished, false);

    connect(tabWidget, &CVelmoraTabWidget::tabChanged, pageStack, &PageStack::raiseWidget);
    connect(pageStack, &PageStack::aboutToShow, this, &CTabDialog::requestRaisedPage);
    tabWidget->installEventFilter(this);

    pageInfos.resize(pageCount);
}

// The page records go with the vector, before the widgets that they point to.
CTabDialog::~CTabDialog() = default;

bool CTabDialog::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Close:
        // Accepted by every handler of the window's: a window that deletes itself on close is
        // gone as far as the host is concerned, though its deferred delete is still to come.
        if (event->isAccepted() && testAttribute(Qt::WA_DeleteOnClose))
            closeAccepted = true;
        break;
    case QEvent::ParentChange:
        followWindowState();
        break;
    default:
        break;
    }
    return handled;
}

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
    followWindowState();
    QWidget::showEvent(event);
}

void CTabDialog::makeShowKeys(PendingShortcuts& pending)
{
    addTabSwitchKeys(pending, this, tabWidget);
    closeKey = &addCloseKey(pending, this);
}

void CTabDialog::followWindowState()
{
    // A window docked into a host's window leaves the Close key to the host, whose own Ctrl+W
    // would otherwise be ambiguous; undocked again, it has its own once more.
    if (closeKey)
        closeKey->setEnabled(isWindow());
}

QSize CTabDialog::initialSize(QSize minimumSizeHint)
{
    return minimumSizeHint.expandedTo(smallestInitialSize);
}

void CTabDialog::setBGColour(QColor colour)
{
    setPaletteBackgroundColor(this, colour);
    // Called by the constructor before the tab bar exists.
    if (tabWidget)
        tabWidget->setTabBGColour(colour);
}

void CTabDialog::setDisabledFontColour(QColor colour)
{
    tabWidget->setDisablFontColor(colour);
}

void CTabDialog::setDisabledTabColour(QColor colour)
{
    tabWidget->setDisablTabColor(colour);
}

void CTabDialog::setPageColour(QColor colour, bool refresh)
{
    pageColour = colour;
    setPaletteBackgroundColor(tabWidget, colour);
    // With no current tab there is nothing to refresh; -1 would read as "show page 0 now". The
    // refresh is no choice: it carries out the latest, and a later one supersedes it.
    const int current = tabWidget->tabId();
    if (refresh && current >= 0)
        postRequest(current, latestChoice.load());
    // A stack that inherits the bar's colours follows them; one given colours of its own is given
    // the new one too.
    if (pageStack->testAttribute(Qt::WA_SetPalette))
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

    auto* page = new QWidget(pageStack);
    page->setObjectName(placeholderName(n));
    pageStack->addWidget(page, n);

    // Joined in one allocation of the final length: appending to the string the tab bar shares
    // would copy it first and grow it again for the title.
    const QString titles = tabWidget->titleString();
    if (titles.isEmpty())
        tabWidget->setTitleString(title);
    else
        tabWidget->setTitleString(titles % QLatin1Char(';') % title);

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
    const Choice opening = makeChoice();
    {
        // The window is nobody's yet: no slot of the host's would hear this change, and the page
        // stack's echo would ask for nothing. So the bar changes quietly and the stack is turned
        // to match it.
        const QSignalBlocker quiet(tabWidget);
        tabWidget->changeTab(page);
        pageStack->showWidget(tabWidget->tabId());
    }
    // A window that cannot be asked for its page is not made; one that nothing would deliver the
    // request to (no dispatcher, an application going) opens without it, as any request is dropped.
    if (!postRequest(page, opening) && CAppServer::s_marshallDispatcher && showPageRequestsPass())
        throw std::bad_alloc();
}

void CTabDialog::showPage(int ipage)
{
    if (ipage >= 0)
        requestPage(ipage);
    else
        showPageNow(~ipage);
}

// Both halves are reached from the host, from signals and from the dispatcher: nothing may escape
// them.
void CTabDialog::requestPage(int page)
{
    // A number beyond the pages (from any thread: the count is fixed once the window is built)
    // is dropped when it arrives, and supersedes nothing.
    postRequest(page, namesPage(page) ? makeChoice() : 0);
}

void CTabDialog::showPageNow(int page)
{
    if (namesPage(page))
        carryOut(page, makeChoice());
}

bool CTabDialog::postRequest(int page, Choice choice) noexcept
{
    return postShowPageRequest(this, page, choice);
}

void CTabDialog::carryOut(int page, Choice choice) noexcept
{
    if (closeAccepted || !namesPage(page) || !isLatest(choice))
        return;
    try {
        showRegisteredPageNow(page, choice);
    } catch (...) {
    }
}

void CTabDialog::showRegisteredPageNow(int page, Choice choice)
{
    // Every call out of here (into the host, or the tab bar's tabChanged to the host's slots) may
    // delete this dialog; after one, nothing of it is touched unless this still points to it.
    const QPointer<CTabDialog> self(this);
    tabDialogInfo* info = &pageInfos[page];
    // A page the host is making already gets no second content from a request delivered meanwhile.
    if (!info->created && !info->beingMade && hostServices) {
        // Whatever the host throws stays here: the tab still changes, the next visit asks again.
        try {
            createPageContent(*info, self);
        } catch (...) {
        }
        // A choice made while the host worked (a click, a request it delivered, its own call) is
        // the later one: it stands.
        if (!self || closeAccepted || !isLatest(choice))
            return;
    }
    // The tab change raises the page in the stack, whose aboutToShow would post a request for the
    // page being shown right now: at best redundant, and two of them for different pages would
    // re-request each other for ever. Only that echo is no choice; a page that a host's slot on
    // tabChanged brings to the front meanwhile is chosen as usual.
    const ScopedValue<int> showing(self, pageBeingShown, page);
    tabWidget->changeTab(page);
}

void CTabDialog::requestRaisedPage(int page)
{
    if (page != pageBeingShown)
        requestPage(page);
}

void CTabDialog::chooseTab(int tab)
{
    if (closeAccepted)
        return;
    if (tabWidget->tabId() != tab) {
        // Its echo from the page stack makes the choice and requests the page.
        tabWidget->changeTab(tab);
        return;
    }
    const Choice choice = makeChoice();
    if (!hasContent(tab))
        postRequest(tab, choice);
}

bool CTabDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != tabWidget || event->type() != QEvent::MouseButtonPress)
        return false;
    // The press reaches the tab bar afterwards; a tab other than the current one is chosen there.
    const auto* press = static_cast<QMouseEvent*>(event);
    const int current = tabWidget->tabId();
    if (press->button() == Qt::LeftButton && current >= 0 &&
        tabWidget->tabRect(current).contains(press->position().toPoint())) {
        // Run from Qt's event delivery: nothing thrown goes on.
        try {
            chooseTab(current);
        } catch (...) {
        }
    }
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
    // Content handed back for a window that went, or accepted a close, during the call is deleted
    // with this.
    std::unique_ptr<QWidget> handedOver(made);
    if (!self || closeAccepted)
        return;
    // From here the content is removed on every way out that does not record it, so a later
    // visit never finds a second one in the placeholder.
    PendingContent content(handedOver.get());
    handedOver.release();

    // Sized to its cell before the host shows it: shown at its default size first, it would be
    // laid out twice over, once at that size and again at the page's.
    content.get()->resize(info.page->contentsRect().size());
    const QPoint origin(0, 0);
    hostServices->EmbedComponent(content.get(), info.page, origin, true);
    if (!self || closeAccepted || !content.get())
        return;
    // The layout is made whole, holding the content, before the placeholder takes it: a failure
    // on the way leaves the placeholder without one, and the next visit lays out afresh.
    auto layout = std::make_unique<QGridLayout>();
    layout->setContentsMargins(0, 0, 0, 0);
    setPaletteBackgroundColor(content.get(), pageColour);
    layout->addWidget(content.get(), 0, 0);
    // The placeholder owns its layout, the layout's cell the content.
    info.page->setLayout(layout.get());
    QGridLayout* const placed = layout.release();
    content.keep();
    info.created = true;
    // On a page in view, laid out and shown now: left to the toolkit, a new layout is applied and
    // a child of a visible widget shown on later turns of the loop, so the frame painted in this
    // turn would show the content at its default size. A page out of view is laid out when shown.
    if (info.page->isVisible()) {
        placed->activate();
        QWidget* shown = content.get();
        if (!(shown->isHidden() && shown->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            shown->show();
    }
}

HRESULT CTabDialog::getPrivateData(QVariant* out)
{
    if (!out)
        return E_FAIL;
    *out = QVariant(tabWidget->tabId());
    return S_OK;
}

HRESULT CTabDialog::setPrivateData(const QVariant* in)
{
    if (!in)
        return E_FAIL;
    const int tab = tabNumberOf(*in);
    if (tab >= 0 && tab < tabWidget->tabCount())
        chooseTab(tab);
    return S_OK;
}

int CTabDialog::tabNumberOf(const QVariant& data)
{
    return privateDataTabNumber(data);
}

} // namespace NSTabCommon
