/*
 * Draws a row of equally wide tabs, optionally with a panel beneath, and lets a left click choose
 * one. The title string is split into the list of tabs, and current_ is an index into that list,
 * or -1 while it is empty. Painting and hit testing both take their geometry from tabRect, so what
 * is drawn is also what can be clicked. A click goes through changeTab, which announces the new
 * number with tabChanged; showing the matching page is left to whoever listens. With the stack
 * anchor on, child widgets are resized along with the bar.
 */
#include "hostapi/CVelmoraTabWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

// Geometry of the tab row and of the panel under it, in the bar's coordinates. The widget stack
// that hosts place under the tabs starts at (19, 42), inside the panel's rim.
constexpr int tabsLeft = 19;
constexpr int tabsTop = 12;
constexpr int tabHeight = 30;
constexpr int panelRim = 4;

// An invalid colour, which is what a default-constructed QColor is, stands for "not set" here.
QColor orDefault(const QColor& colour, const QColor& fallback)
{
    return colour.isValid() ? colour : fallback;
}

} // namespace

CVelmoraTabWidget::CVelmoraTabWidget(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CVelmoraTabWidget::~CVelmoraTabWidget() = default;

// Keeps current_ within the new list: the first titles select tab 0, and cutting the list to three
// while tab 4 is current selects tab 2. No tabChanged is emitted for such a move, so a caller that
// needs the new number must ask tabId().
void CVelmoraTabWidget::setTitleString(QString titles)
{
    titleString_ = titles;
    // Splitting an empty string would yield one blank title, so it is handled apart to give no
    // tabs. Blank parts inside a string do count: "A;;C" makes three tabs.
    titles_ = titles.isEmpty() ? QStringList() : titles.split(QLatin1Char(';'));
    if (titles_.isEmpty())
        current_ = -1;
    else if (current_ < 0)
        current_ = 0;
    else if (current_ >= titles_.size())
        current_ = int(titles_.size()) - 1;
    update();
}

void CVelmoraTabWidget::setTabWidth(int width)
{
    tabWidth_ = width;
    update();
}

void CVelmoraTabWidget::setEnblFontColor(QColor colour)
{
    enabledFont_ = colour;
    update();
}

void CVelmoraTabWidget::setDisablFontColor(QColor colour)
{
    disabledFont_ = colour;
    update();
}

void CVelmoraTabWidget::setAnchor(bool on)
{
    anchor_ = on;
    update();
}

void CVelmoraTabWidget::setAnchorMarginRight(int margin)
{
    anchorMarginRight_ = margin;
    update();
}

void CVelmoraTabWidget::setAnchorMarginBottom(int margin)
{
    anchorMarginBottom_ = margin;
    update();
}

// Turning the anchor on resizes the children at once; turning it off leaves them at the size they
// have.
void CVelmoraTabWidget::setWidgetStackAnchor(bool on)
{
    widgetStackAnchor_ = on;
    if (on)
        followWidgetStack();
}

// The margin is kept even while the anchor is off and takes effect when it is turned on.
void CVelmoraTabWidget::setWidgetStackMarginRight(int margin)
{
    widgetStackMarginRight_ = margin;
    if (widgetStackAnchor_)
        followWidgetStack();
}

void CVelmoraTabWidget::setWidgetStackMarginBottom(int margin)
{
    widgetStackMarginBottom_ = margin;
    if (widgetStackAnchor_)
        followWidgetStack();
}

void CVelmoraTabWidget::setDisablTabColor(QColor colour)
{
    disabledTab_ = colour;
    update();
}

QString CVelmoraTabWidget::titleString() const
{
    return titleString_;
}

int CVelmoraTabWidget::tabId() const
{
    return current_;
}

void CVelmoraTabWidget::changeTab(int n)
{
    // Choosing the current tab again sends no signal, which also ends the recursion if a
    // tabChanged slot calls back with the same number.
    if (n < 0 || n >= titles_.size() || n == current_)
        return;
    // Set before the signal goes out, so that a slot that reads tabId() sees the new tab.
    current_ = n;
    update();
    emit tabChanged(n);
}

void CVelmoraTabWidget::setTabBGColour(QColor colour)
{
    tabBackground_ = colour;
    update();
}

int CVelmoraTabWidget::tabCount() const
{
    return int(titles_.size());
}

int CVelmoraTabWidget::tabWidth() const
{
    return tabWidth_;
}

QColor CVelmoraTabWidget::enabledFontColour() const
{
    return enabledFont_;
}

QColor CVelmoraTabWidget::disabledFontColour() const
{
    return disabledFont_;
}

QColor CVelmoraTabWidget::disabledTabColour() const
{
    return disabledTab_;
}

QColor CVelmoraTabWidget::tabBGColour() const
{
    return tabBackground_;
}

bool CVelmoraTabWidget::anchor() const
{
    return anchor_;
}

int CVelmoraTabWidget::anchorMarginRight() const
{
    return anchorMarginRight_;
}

int CVelmoraTabWidget::anchorMarginBottom() const
{
    return anchorMarginBottom_;
}

bool CVelmoraTabWidget::widgetStackAnchor() const
{
    return widgetStackAnchor_;
}

int CVelmoraTabWidget::widgetStackMarginRight() const
{
    return widgetStackMarginRight_;
}

int CVelmoraTabWidget::widgetStackMarginBottom() const
{
    return widgetStackMarginBottom_;
}

// Tabs count from 0. With a tab width of 80, tab 2 starts at x = 19 + 2 * 80 = 179. A number
// outside the list gives an empty rectangle, which contains no point.
QRect CVelmoraTabWidget::tabRect(int n) const
{
    if (n < 0 || n >= titles_.size())
        return {};
    return {tabsLeft + n * tabWidth_, tabsTop, tabWidth_, tabHeight};
}

int CVelmoraTabWidget::tabAt(const QPoint& position) const
{
    for (int n = 0; n < titles_.size(); ++n) {
        if (tabRect(n).contains(position))
            return n;
    }
    return -1;
}

void CVelmoraTabWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = palette().color(backgroundRole());
    // The panel and the current tab share this colour, so the two look like one surface.
    const QColor selected = orDefault(tabBackground_, background.lighter(150));
    painter.fillRect(rect(), background);

    // The panel starts at x = 19 - 4 = 15 and y = 12 + 30 = 42, right under the tabs. In a bar of
    // 400 by 300 with no margins it measures 370 by 243, which leaves 15 pixels at the left, right
    // and bottom.
    if (anchor_) {
        const int left = tabsLeft - panelRim;
        const int top = tabsTop + tabHeight;
        const QRect panel(left, top, width() - left - (tabsLeft - panelRim) - anchorMarginRight_,
                          height() - top - (tabsLeft - panelRim) - anchorMarginBottom_);
        painter.fillRect(panel, selected);
    }

    QFont tabFont = font();
    tabFont.setBold(true);
    tabFont.setPixelSize(11);
    painter.setFont(tabFont);
    for (int n = 0; n < titles_.size(); ++n) {
        // Trimming one pixel from each side leaves a gap of two between neighbouring tabs.
        const QRect area = tabRect(n).adjusted(1, 0, -1, 0);
        const bool current = n == current_;
        // The other tabs begin three pixels lower, which makes the current one stand out.
        painter.fillRect(current ? area : area.adjusted(0, 3, 0, 0),
                         current ? selected : disabledTab_);
        painter.setPen(current ? enabledFont_ : disabledFont_);
        const QString text =
            painter.fontMetrics().elidedText(titles_.at(n), Qt::ElideRight, area.width() - 8);
        painter.drawText(area, Qt::AlignCenter, text);
    }
}

void CVelmoraTabWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (widgetStackAnchor_)
        followWidgetStack();
}

// Resizes every direct child widget that is not a window of its own, whatever its class, and
// leaves its position alone. A child at x = 19 in a bar 400 wide with a right margin of 4 becomes
// 377 wide. When either size would be zero or less, the child keeps its old one.
void CVelmoraTabWidget::followWidgetStack()
{
    for (QObject* child : children()) {
        auto* stack = qobject_cast<QWidget*>(child);
        if (!stack || stack->isWindow())
            continue;
        const QRect area = stack->geometry();
        const int w = width() - area.x() - widgetStackMarginRight_;
        const int h = height() - area.y() - widgetStackMarginBottom_;
        if (w > 0 && h > 0)
            stack->resize(w, h);
    }
}

void CVelmoraTabWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int n = tabAt(event->position().toPoint());
        if (n >= 0)
            changeTab(n);
    }
    // The base class ignores the press, so it travels on to the parent widget even after choosing
    // a tab.
    QWidget::mousePressEvent(event);
}
