#include <patcheditor/CVelmoraTabWidget.h>

#include <algorithm>

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "TabBarAccessible.h"
#include "TabTitleLines.h"

namespace {

// Geometry of the tab row and of the panel under it, in the bar's coordinates. Hosts place their
// widget stack at (19, 42): the panel's rim surrounds it, and the tabs stand on the rim's top edge
// so that the current tab, drawn in the rim's colour, runs into the panel.
constexpr int panelLeft = 15;
constexpr int panelTop = 38;
constexpr int panelRim = 4;
constexpr int tabHeight = 30;
constexpr int tabGap = 2;
constexpr int tabCornerRadius = 3;
constexpr int titlePadding = 4;
constexpr int titlePixelSize = 10;
constexpr int titleMaxLines = 2;
// The focus mark: a line around the current tab's title, this far inside the tab's edges, in the
// title's colour.
constexpr int focusMarkInset = 2;

QColor orDefault(const QColor& colour, const QColor& fallback)
{
    return colour.isValid() ? colour : fallback;
}

// A rectangle with its top corners rounded, the shape of a tab.
QPainterPath tabShape(const QRectF& area)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(area, tabCornerRadius, tabCornerRadius);
    path.addRect(area.adjusted(0, tabCornerRadius, 0, 0));
    return path.simplified();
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

} // namespace

CVelmoraTabWidget::CVelmoraTabWidget(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::StrongFocus);
    installTabBarAccessibility();
}

CVelmoraTabWidget::~CVelmoraTabWidget() = default;

void CVelmoraTabWidget::setTitleString(QString titles)
{
    // Only the number of tabs is needed until the bar is painted: the titles are split there.
    titleString_ = titles;
    tabCount_ = titles.isEmpty() ? 0 : int(titles.count(QLatin1Char(';'))) + 1;
    if (tabCount_ == 0)
        current_ = -1;
    else if (current_ < 0)
        current_ = 0;
    else if (current_ >= tabCount_)
        current_ = tabCount_ - 1;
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

void CVelmoraTabWidget::setWidgetStackAnchor(bool on)
{
    widgetStackAnchor_ = on;
    if (on)
        followWidgetStack();
}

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
    if (n < 0 || n >= tabCount_ || n == current_)
        return;
    current_ = n;
    update();
    announceCurrentTab(true);
    emit tabChanged(n);
}

void CVelmoraTabWidget::announceCurrentTab(bool selectionChanged)
{
    if (current_ < 0 || !QAccessible::isActive())
        return;
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(current_);
        QAccessible::updateAccessibility(&focus);
    }
    if (selectionChanged) {
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(current_);
        QAccessible::updateAccessibility(&selection);
    }
}

void CVelmoraTabWidget::setTabBGColour(QColor colour)
{
    tabBackground_ = colour;
    update();
}

int CVelmoraTabWidget::tabCount() const
{
    return tabCount_;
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

QRect CVelmoraTabWidget::tabRect(int n) const
{
    if (n < 0 || n >= tabCount_)
        return {};
    return {panelLeft + n * tabWidth_, panelTop - tabHeight, tabWidth_, tabHeight};
}

int CVelmoraTabWidget::tabAt(const QPoint& position) const
{
    for (int n = 0; n < tabCount_; ++n) {
        if (tabRect(n).contains(position))
            return n;
    }
    return -1;
}

void CVelmoraTabWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = palette().color(backgroundRole());
    const QColor selected = orDefault(tabBackground_, background.lighter(150));
    painter.fillRect(rect(), background);

    if (anchor_) {
        const QRect panel(panelLeft, panelTop, width() - 2 * panelLeft - anchorMarginRight_,
                          height() - panelTop - panelLeft - anchorMarginBottom_);
        QPainterPath rim;
        rim.addRect(panel);
        rim.addRect(panel.adjusted(panelRim, panelRim, -panelRim, -panelRim));
        painter.fillPath(rim, selected);
    }

    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPixelSize(titlePixelSize);
    painter.setFont(titleFont);
    painter.setRenderHint(QPainter::Antialiasing);
    const QStringList titles = tabCount_ ? titleString_.split(QLatin1Char(';')) : QStringList();
    for (int n = 0; n < tabCount_; ++n) {
        const QRect body = tabRect(n).adjusted(0, 0, -tabGap, 0);
        const bool current = n == current_;
        painter.fillPath(tabShape(body), current ? selected : disabledTab_);
        painter.setPen(current ? enabledFont_ : disabledFont_);
        const QRect textArea = body.adjusted(titlePadding, 0, -titlePadding, 0);
        const QStringList lines =
            tabTitleLines(titles.at(n), painter.fontMetrics(), textArea.width(), titleMaxLines);
        painter.drawText(textArea, Qt::AlignCenter, lines.join(QLatin1Char('\n')));
        if (current && hasFocus())
            drawFocusMark(painter, body, enabledFont_);
    }
}

void CVelmoraTabWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (widgetStackAnchor_)
        followWidgetStack();
}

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
    QWidget::mousePressEvent(event);
}

int CVelmoraTabWidget::tabForKey(int key) const
{
    if (tabCount_ == 0)
        return -1;
    switch (key) {
    case Qt::Key_Left:
        return std::max(current_ - 1, 0);
    case Qt::Key_Right:
        return std::min(current_ + 1, tabCount_ - 1);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return tabCount_ - 1;
    default:
        return -1;
    }
}

void CVelmoraTabWidget::keyPressEvent(QKeyEvent* event)
{
    // With a modifier the key belongs to someone else: Ctrl+Left, Alt+Home and so on.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int target = plain ? tabForKey(event->key()) : -1;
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
    // The toolkit announces that the bar has focus; this names the tab that has it.
    announceCurrentTab(false);
}

void CVelmoraTabWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
