#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include <patcheditor/CVelmoraTabWidget.h>

// What a tab bar was set to and shows. Not installed: the library's own code keeps it, and the
// tests that check what the module set read it through get().
class CVelmoraTabWidgetPrivate {
public:
    static const CVelmoraTabWidgetPrivate& get(const CVelmoraTabWidget& bar) { return *bar.d; }
    static CVelmoraTabWidgetPrivate& get(CVelmoraTabWidget& bar) { return *bar.d; }

    QString titleString;
    int tabCount = 0;
    int current = -1;
    int tabWidth = 100;
    QColor enabledFontColour{Qt::white};
    QColor disabledFontColour{Qt::black};
    QColor disabledTabColour{Qt::black};
    QColor tabBGColour;
    bool anchor = false;
    int anchorMarginRight = 0;
    int anchorMarginBottom = 0;
    bool widgetStackAnchor = false;
    int widgetStackMarginRight = 19;
    int widgetStackMarginBottom = 19;
    // The tab that has focus is yet to be named to assistive technology after a focus-in.
    bool focusNamePending = false;
    // What the mouse wheel has turned over the tabs since the last notch counted, in eighths of a
    // degree (TabBarWheel.h).
    QPoint wheelTurned;
};

// The tab at `position`, in the bar's coordinates, or -1 where there is none.
int tabAt(const CVelmoraTabWidget& bar, const QPoint& position);
