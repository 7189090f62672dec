#pragma once

#include <memory>

#include <QColor>
#include <QString>
#include <QWidget>

#include <patcheditor/HostExport.h>

class CVelmoraTabWidgetPrivate;

// The host's tab bar. It shows one tab per title of its ";"-separated title string; tab k is
// number k. A tab becomes current through changeTab, a mouse click, the keys Left, Right, Home and
// End while the bar has focus, or the press action of the tab's accessible interface; every change
// of the current tab is announced with tabChanged(k). The bar takes focus by Tab and by click, and
// marks the current tab while it has focus. A widget placed as the tab bar's child below the
// tabs (the widget stack) follows the bar's size when the stack anchor is on, keeping the stack
// margins to the bar's right and bottom edges. With the anchor on, the bar draws a panel under the
// tabs that reaches to its right and bottom edges, less the anchor margins. Right to left (the
// layout direction), the bar is drawn mirrored: tab 0 is the rightmost, tabRect gives the mirrored
// areas, and Left leads to the next tab, Right to the previous one.
// Assistive technology sees the bar as a page tab list over the row of tabs, named by the current
// tab, holding the tabs alone; where the widget stack inside the bar is a QStackedWidget, tab k
// controls its page k. Widgets placed inside the bar are not among its accessible children: the
// window holding the bar presents them (the tab dialog shows its page stack beside the bar).
class HOST_EXPORT CVelmoraTabWidget : public QWidget {
    Q_OBJECT

public:
    explicit CVelmoraTabWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~CVelmoraTabWidget() override;

    virtual void setTitleString(QString titles);
    virtual void setTabWidth(int width);
    virtual void setEnblFontColor(QColor colour);
    virtual void setDisablFontColor(QColor colour);
    virtual void setAnchor(bool on);
    virtual void setAnchorMarginRight(int margin);
    virtual void setAnchorMarginBottom(int margin);
    virtual void setWidgetStackAnchor(bool on);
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
