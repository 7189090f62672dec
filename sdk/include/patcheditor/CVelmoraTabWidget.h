#pragma once

#include <memory>

#include <QColor>
#include <QString>
#include <QWidget>

#include <patcheditor/HostExport.h>

class CVelmoraTabWidgetPrivate;

// The host's tab bar. It shows one tab per title of its ";"-separated title string; tab k is
// number k. A tab becomes current through changeTab, a mouse click, the keys Left, Right, Home and
// End while the bar has focus, the mouse wheel over the tabs (a notch up to the previous tab,
// down to the next), or the press action of the tab's accessible interface; every change of the
// current tab is announced with tabChanged(k). The bar takes focus by Tab, not by click (a click
// leaves the focus where it was, in the page, as a QTabBar's does), and marks the current tab
// while it has focus. Every member is for the GUI thread.
//
// The page area. All lengths are in the bar's own coordinates, in device-independent pixels, and
// fixed: the tabs stand in a row 30 high from (15, 8), tab n at x = 15 + n * the tab width, so
// their bottom edge is y = 38. With the anchor on (setAnchor), the bar draws a panel below them
// from (15, 38) to 15 px short of its right and bottom edges, less the anchor margins, as a rim 4
// px wide in the current tab's colour; inside the rim, from (19, 42), the panel is open: that is
// where the pages go. The bar places nothing itself. A module makes its page stack (the widget
// stack) a child of the bar and gives it its position, (19, 42) to fill the open panel; with the
// widget stack anchor on (setWidgetStackAnchor), the bar then resizes each of its child widgets,
// keeping the position, so that it ends the widget stack margins (19 unless set) short of the
// bar's right and bottom edges, whenever the bar is resized or a margin set; a size that would
// not be positive is not applied. With both anchors on and every margin as it starts, the stack
// fills the open panel exactly. The patch editor does so: tab width 116, both anchors on, its
// stack at (19, 42), 710 x 530 until the bar's first resize.
//
// Right to left (the layout direction), the bar is drawn mirrored: tab 0 is the rightmost, tabRect
// gives the mirrored areas, and Left leads to the next tab, Right to the previous one.
//
// Assistive technology sees the bar as a page tab list over the row of tabs, named by the current
// tab, holding the tabs alone. Tab k controls the k-th child of the widget stack's accessible
// interface, the bar's child widget whose accessible role is a layered pane (a QStackedWidget's
// is, and so is the patch editor's page stack), when it has one. Widgets placed inside the bar are
// not among its accessible children: the window holding the bar presents them (the tab dialog
// shows its page stack beside the bar).
class HOST_EXPORT CVelmoraTabWidget : public QWidget {
    Q_OBJECT

public:
    explicit CVelmoraTabWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~CVelmoraTabWidget() override;

    virtual void setTitleString(QString titles);
    // The width of every tab, in pixels; 100 unless set.
    virtual void setTabWidth(int width);
    virtual void setEnblFontColor(QColor colour);
    virtual void setDisablFontColor(QColor colour);
    // Draws the panel under the tabs (off unless set).
    virtual void setAnchor(bool on);
    // How much further short of the bar's right and bottom edges the panel ends, in pixels; 0
    // unless set.
    virtual void setAnchorMarginRight(int margin);
    virtual void setAnchorMarginBottom(int margin);
    // Makes the bar's child widgets follow its size (off unless set); turned on, it resizes them
    // at once.
    virtual void setWidgetStackAnchor(bool on);
    // The distance from the widget stack's right and bottom edges to the bar's, in pixels; 19
    // unless set. Applied at once while the widget stack anchor is on.
    virtual void setWidgetStackMarginRight(int margin);
    virtual void setWidgetStackMarginBottom(int margin);
    virtual void setDisablTabColor(QColor colour);

    QString titleString() const;
    // Number of the current tab, or -1 while there is no tab.
    int tabId() const;
    // Makes tab `n` current and announces it; ignores numbers with no tab and the current tab.
    void changeTab(int n);
    void setTabBGColour(QColor colour);

    // Number of tabs: one per title of the title string.
    int tabCount() const;
    // The area of tab `n` in the bar's coordinates; empty for a number with no tab.
    QRect tabRect(int n) const;

signals:
    void tabChanged(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The bar's state lives in the library, so that it may change without changing this class's
    // size or layout in any host built against it.
    friend class CVelmoraTabWidgetPrivate;
    std::unique_ptr<CVelmoraTabWidgetPrivate> d;
};
