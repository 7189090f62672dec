#include <patcheditor/CVelmoraTabWidget.h>

#include <algorithm>

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>

#include "CVelmoraTabWidget_p.h"
#include "TabBarAccessible.h"
#include "TabBarWheel.h"
#include "TabSprite.h"

namespace {

// Geometry of the tab row and of the panel under it, in the bar's coordinates. Hosts place their
// widget stack at (19, 42): the panel's rim surrounds it, and the tabs stand on the rim's top edge
// so that the current tab, drawn in the rim's colour, runs into the panel.
constexpr int panelLeft = 15;
constexpr int panelTop = 38;
constexpr int panelRim = 4;
constexpr int tabHeight = 30;
constexpr int tabGap = 2;
constexpr int titlePixelSize = 10;
// The focus mark: a line around the current tab's title, this far inside the tab's edges, in the
// title's colour.
constexpr int focusMarkInset = 2;

QColor orDefault(const QColor& colour, const QColor& fallback)
{
    return colour.isValid() ? colour : fallback;
}

// A one-pixel line inside `tab`, drawn without antialiasing so that it stays crisp.
void drawFocusMark(QPainter& painter, const QRect& tab, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // drawRect's outline is one pixel larger than the rectangle to the right and bottom.
    painter.drawRect(
        tab.adjusted(focusMarkInset, focusMarkInset, -focusMarkInset - 1, -focusMarkInset - 1));
    painter.restore();
}

// Tells assistive technology which tab is current, and that it has focus when the bar has.
void announceCurrentTab(CVelmoraTabWidget& bar, int current, bool selectionChanged)
{
    if (current < 0 || !QAccessible::isActive())
        return;
    if (bar.hasFocus()) {
        QAccessibleEvent focus(&bar, QAccessible::Focus);
        focus.setChild(current);
        QAccessible::updateAccessibility(&focus);
    }
    if (selectionChanged) {
        QAccessibleEvent selection(&bar, QAccessible::Selection);
        selection.setChild(current);
        QAccessible::updateAccessibility(&selection);
        // The bar is named by its current tab, unless the host named it.
        if (bar.accessibleName().isEmpty()) {
            QAccessibleEvent name(&bar, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&name);
        }
    }
}

// Resizes the widget stack placed below the tabs to keep its margins to the bar's edges.
void followWidgetStack(QWidget& bar, const CVelmoraTabWidgetPrivate& d)
{
    for (QObject* child : bar.children()) {
        auto* stack = qobject_cast<QWidget*>(child);
        if (!stack || stack->isWindow())
            continue;
        const QRect area = stack->geometry();
        const int w = bar.width() - area.x() - d.widgetStackMarginRight;
        const int h = bar.height() - area.y() - d.widgetStackMarginBottom;
        if (w > 0 && h > 0)
            stack->resize(w, h);
    }
}

// The tab that `key` leads to from the current one, or -1 for a key the bar does not handle. The
// arrows move the way they point: right to left, tab 0 is the rightmost and Left leads on.
int tabForKey(const CVelmoraTabWidgetPrivate& d, int key, Qt::LayoutDirection direction)
{
    if (d.tabCount == 0)
        return -1;
    const int leftStep = direction == Qt::RightToLeft ? 1 : -1;
    switch (key) {
    case Qt::Key_Left:
        return std::clamp(d.current + leftStep, 0, d.tabCount - 1);
    case Qt::Key_Right:
        return std::clamp(d.current - leftStep, 0, d.tabCount - 1);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return d.tabCount - 1;
    default:
        return -1;
    }
}

} // namespace

int tabAt(const CVelmoraTabWidget& bar, const QPoint& position)
{
    for (int n = 0; n < bar.tabCount(); ++n) {
        if (bar.tabRect(n).contains(position))
            return n;
    }
    return -1;
}

CVelmoraTabWidget::CVelmoraTabWidget(QWidget* parent, const char* name)
    : QWidget(parent), d(std::make_unique<CVelmoraTabWidgetPrivate>())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // By Tab only, as a QTabBar: a click on a tab changes the page and leaves the focus in it.
    setFocusPolicy(Qt::TabFocus);
    installTabBarAccessibility();
    changeTabByWheel(this);
}

CVelmoraTabWidget::~CVelmoraTabWidget() = default;

void CVelmoraTabWidget::setTitleString(QString titles)
{
    // Only the number of tabs is needed until the bar is painted: the titles are split there.
    d->titleString = titles;
    d->tabCount = titles.isEmpty() ? 0 : int(titles.count(QLatin1Char(';'))) + 1;
    if (d->tabCount == 0)
        d->current = -1;
    else if (d->current < 0)
        d->current = 0;
    else if (d->current >= d->tabCount)
        d->current = d->tabCount - 1;
    update();
}

void CVelmoraTabWidget::setTabWidth(int width)
{
    d->tabWidth = width;
    update();
}

void CVelmoraTabWidget::setEnblFontColor(QColor colour)
{
    d->enabledFontColour = colour;
    update();
}

void CVelmoraTabWidget::setDisablFontColor(QColor colour)
{
    d->disabledFontColour = colour;
    update();
}

void CVelmoraTabWidget::setAnchor(bool on)
{
    d->anchor = on;
    update();
}

void CVelmoraTabWidget::setAnchorMarginRight(int margin)
{
    d->anchorMarginRight = margin;
    update();
}

void CVelmoraTabWidget::setAnchorMarginBottom(int margin)
{
    d->anchorMarginBottom = margin;
    update();
}

void CVelmoraTabWidget::setWidgetStackAnchor(bool on)
{
    d->widgetStackAnchor = on;
    if (on)
        followWidgetStack(*this, *d);
}

void CVelmoraTabWidget::setWidgetStackMarginRight(int margin)
{
    d->widgetStackMarginRight = margin;
    if (d->widgetStackAnchor)
        followWidgetStack(*this, *d);
}

void CVelmoraTabWidget::setWidgetStackMarginBottom(int margin)
{
    d->widgetStackMarginBottom = margin;
    if (d->widgetStackAnchor)
        followWidgetStack(*this, *d);
}

void CVelmoraTabWidget::setDisablTabColor(QColor colour)
{
    d->disabledTabColour = colour;
    update();
}

QString CVelmoraTabWidget::titleString() const
{
    return d->titleString;
}

int CVelmoraTabWidget::tabId() const
{
    return d->current;
}

void CVelmoraTabWidget::changeTab(int n)
{
    if (n < 0 || n >= d->tabCount || n == d->current)
        return;
    d->current = n;
    update();
    announceCurrentTab(*this, d->current, true);
    emit tabChanged(n);
}

void CVelmoraTabWidget::setTabBGColour(QColor colour)
{
    d->tabBGColour = colour;
    update();
}

int CVelmoraTabWidget::tabCount() const
{
    return d->tabCount;
}

QRect CVelmoraTabWidget::tabRect(int n) const
{
    if (n < 0 || n >= d->tabCount)
        return {};
    const QRect leftToRight(panelLeft + n * d->tabWidth, panelTop - tabHeight, d->tabWidth,
                            tabHeight);
    return QStyle::visualRect(layoutDirection(), rect(), leftToRight);
}

void CVelmoraTabWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = palette().color(backgroundRole());
    const QColor selected = orDefault(d->tabBGColour, background.lighter(150));
    painter.fillRect(rect(), background);

    // Everything is laid out left to right and mirrored right to left, as the tab rectangles are.
    const auto visual = [this](const QRect& leftToRight) {
        return QStyle::visualRect(layoutDirection(), rect(), leftToRight);
    };
    if (d->anchor) {
        const QRect panel =
            visual({panelLeft, panelTop, width() - 2 * panelLeft - d->anchorMarginRight,
                    height() - panelTop - panelLeft - d->anchorMarginBottom});
        QPainterPath rim;
        rim.addRect(panel);
        rim.addRect(panel.adjusted(panelRim, panelRim, -panelRim, -panelRim));
        painter.fillPath(rim, selected);
    }

    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPixelSize(titlePixelSize);
    const QStringList titles = d->tabCount ? d->titleString.split(QLatin1Char(';')) : QStringList();
    for (int n = 0; n < d->tabCount; ++n) {
        const QRect body = visual(visual(tabRect(n)).adjusted(0, 0, -tabGap, 0));
        const bool current = n == d->current;
        const TabColours colours{background, current ? selected : d->disabledTabColour,
                                 current ? d->enabledFontColour : d->disabledFontColour};
        paintTab(painter, body, titles.at(n), titleFont, colours, layoutDirection());
        if (current && hasFocus())
            drawFocusMark(painter, body, d->enabledFontColour);
    }
}

void CVelmoraTabWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (d->widgetStackAnchor)
        followWidgetStack(*this, *d);
}

void CVelmoraTabWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int n = tabAt(*this, event->position().toPoint());
        if (n >= 0)
            changeTab(n);
    }
    QWidget::mousePressEvent(event);
}

void CVelmoraTabWidget::keyPressEvent(QKeyEvent* event)
{
    // With a modifier the key belongs to someone else: Ctrl+Left, Alt+Home and so on.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int target = plain ? tabForKey(*d, event->key(), layoutDirection()) : -1;
    if (target < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // At the first or last tab the key changes nothing, and it goes no further either.
    changeTab(target);
    event->accept();
}

void CVelmoraTabWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
    // The toolkit announces that the bar has focus once this returns; the tab that has it is named
    // after that, so that it is what a screen reader says last.
    // Focus that comes and goes again meanwhile is named once.
    if (d->focusNamePending)
        return;
    d->focusNamePending = true;
    QTimer::singleShot(0, this, [this] {
        d->focusNamePending = false;
        announceCurrentTab(*this, d->current, false);
    });
}

void CVelmoraTabWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
