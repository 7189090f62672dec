#include <gtest/gtest.h>

#include <QPalette>
#include <QWidget>

#include "tabcommon/PanelColours.h"

namespace {

using NSTabCommon::paletteBackgroundColor;
using NSTabCommon::setPaletteBackgroundColor;

const QColor grey(51, 51, 51);
const QColor red(200, 0, 0);

// A colour the widget shows only through its parent is not its own: setting it must make it so,
// or the next change of the parent's colour would reach the widget.
TEST(PanelColours, InheritedColourBecomesTheWidgetsOwn)
{
    QWidget parent;
    setPaletteBackgroundColor(&parent, grey);
    QWidget child(&parent);
    ASSERT_EQ(paletteBackgroundColor(&child), grey);

    setPaletteBackgroundColor(&child, grey);
    setPaletteBackgroundColor(&parent, red);
    EXPECT_EQ(paletteBackgroundColor(&child), grey);
    EXPECT_EQ(paletteBackgroundColor(&parent), red);
    EXPECT_TRUE(child.autoFillBackground());
}

// A colour held in one colour group only is set in every group.
TEST(PanelColours, ColourHeldInOneGroupIsSetInAll)
{
    QWidget widget;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Active, widget.backgroundRole(), grey);
    palette.setColor(QPalette::Inactive, widget.backgroundRole(), red);
    palette.setColor(QPalette::Disabled, widget.backgroundRole(), red);
    widget.setPalette(palette);

    setPaletteBackgroundColor(&widget, grey);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        SCOPED_TRACE(int(group));
        EXPECT_EQ(widget.palette().color(group, widget.backgroundRole()), grey);
    }
}

// Setting the colour a widget already holds leaves its palette as it was and still turns the
// filling of its background on.
TEST(PanelColours, OwnColourSetAgainChangesNothingButTheFill)
{
    QWidget widget;
    setPaletteBackgroundColor(&widget, grey);
    const QPalette before = widget.palette();
    widget.setAutoFillBackground(false);

    setPaletteBackgroundColor(&widget, grey);
    EXPECT_EQ(widget.palette(), before);
    EXPECT_EQ(widget.palette().resolveMask(), before.resolveMask());
    EXPECT_TRUE(widget.autoFillBackground());
}

TEST(PanelColours, ForegroundAndBackgroundInOneChange)
{
    QWidget widget;
    NSTabCommon::setPaletteColors(&widget, Qt::white, grey);
    EXPECT_EQ(NSTabCommon::paletteForegroundColor(&widget), QColor(Qt::white));
    EXPECT_EQ(paletteBackgroundColor(&widget), grey);
    EXPECT_TRUE(widget.autoFillBackground());
}

} // namespace
