#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <patcheditor/HostExport.h>

// The host's tab bar. It shows one tab per title of its ";"-separated title string; tab k is
// number k. A tab becomes current through changeTab, a mouse click, the keys Left, Right, Home and
// End while the bar has focus, or the press action of the tab's accessible interface; every change
// of the current tab is announced with tabChanged(k). The bar takes focus by Tab and by click, and
// marks the current tab while it has focus. A widget placed as the tab bar's child below the
// tabs (the widget stack) follows the bar's size when the stack anchor is on, keeping the stack
// margins to the bar's right and bottom edges. With the anchor on, the bar draws a panel under the
// tabs that reaches to its right and bottom edges, less the anchor margins.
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

    // Read accessors, for hosts and tests that check what was set.
    int tabCount() const;
    int tabWidth() const;
    QColor enabledFontColour() const;
    QColor disabledFontColour() const;
    QColor disabledTabColour() const;
    QColor tabBGColour() const;
    bool anchor() const;
    int anchorMarginRight() const;
    int anchorMarginBottom() const;
    bool widgetStackAnchor() const;
    int widgetStackMarginRight() const;
    int widgetStackMarginBottom() const;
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
    int tabAt(const QPoint& position) const;
    void followWidgetStack();
    // The tab that `key` leads to from the current one, or -1 for a key the bar does not handle.
    int tabForKey(int key) const;
    // Tells assistive technology which tab is current, and that it has focus when the bar has.
    void announceCurrentTab(bool selectionChanged);

    QString titleString_;
    int tabCount_ = 0;
    int current_ = -1;
    int tabWidth_ = 100;
    QColor enabledFont_{Qt::white};
    QColor disabledFont_{Qt::black};
    QColor disabledTab_{Qt::black};
    QColor tabBackground_;
    bool anchor_ = false;
    int anchorMarginRight_ = 0;
    int anchorMarginBottom_ = 0;
    bool widgetStackAnchor_ = false;
    int widgetStackMarginRight_ = 19;
    int widgetStackMarginBottom_ = 19;
};
