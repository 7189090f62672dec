// The tab bar's drawing, checked on the pixels of the rendered bar: each tab in its tab rectangle,
// the current one in the tab background colour and joined to the panel under the tabs, the others
// in the disabled tab colour, titles in their font colours and inside their tabs.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <QImage>
#include <QPalette>
#include <QPixmapCache>
#include <QTest>

#include <patcheditor/CVelmoraTabWidget.h>

namespace {

// The colours a host gives the bar, and the tab width.
struct Look {
    const char* name;
    int tabWidth;
    QColor background;
    QColor tabBackground;
    QColor disabledTab;
    QColor enabledFont;
    QColor disabledFont;
};

// What the patch editor window sets, and a look in which no two colours are alike.
const Look looks[] = {
    {"PatchEditor", 116, QColor(51, 51, 51), QColor(102, 102, 102), QColor(0, 0, 0),
     QColor(255, 255, 255), QColor(102, 102, 102)},
    {"Distinct", 80, QColor(40, 50, 60), QColor(120, 100, 80), QColor(10, 20, 30),
     QColor(250, 250, 200), QColor(150, 160, 170)},
};

// Short titles that fit any tab width used here, one too long for a line at either width, and a
// single word too long for any line.
const QString titles = QStringLiteral("INPUT;INPUT INSERT OUTPUT PATCH;LIST;"
                                      "SUPERCALIFRAGILISTICEXPIALIDOCIOUS");
constexpr int tabCount = 4;
constexpr int currentTab = 1;
// Top corners of a tab are rounded; rows below this far from the top are square.
constexpr int cornerRows = 3;
// The tab dialog's page stack area in the bar: (19, 42), keeping 19 from the right and bottom.
constexpr int stackLeft = 19;
constexpr int stackTop = 42;
constexpr int stackMargin = 19;
constexpr int rim = 4;

void PrintTo(const Look& look, std::ostream* out)
{
    *out << look.name;
}

// Colours compare as "#rrggbb" text, which a failure prints readably.
std::string hex(const QColor& colour)
{
    return colour.name().toStdString();
}

std::string colourAt(const QImage& image, int x, int y)
{
    return hex(QColor(image.pixel(x, y)));
}

bool containsColour(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

// Runs of consecutive rows of `area` in which some pixel is not `fill`: the lines of text.
int textLines(const QImage& image, const QRect& area, const QColor& fill)
{
    int lines = 0;
    bool inLine = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool marked = false;
        for (int x = area.left(); x <= area.right() && !marked; ++x)
            marked = QColor(image.pixel(x, y)) != fill;
        if (marked && !inLine)
            ++lines;
        inLine = marked;
    }
    return lines;
}

// Right to left the bar draws the mirror image of its left-to-right drawing (but for the glyphs):
// each test reads the image mirrored back and the tab rectangles as their mirror images, and
// checks the same pixels either way.
class TabBarPainting : public ::testing::TestWithParam<std::tuple<Look, Qt::LayoutDirection>> {
protected:
    TabBarPainting()
    {
        const Look& look = this->look();
        bar.setLayoutDirection(std::get<1>(GetParam()));
        QPalette palette = bar.palette();
        palette.setColor(bar.backgroundRole(), look.background);
        bar.setPalette(palette);
        bar.setAutoFillBackground(true);
        bar.setEnblFontColor(look.enabledFont);
        bar.setDisablFontColor(look.disabledFont);
        bar.setDisablTabColor(look.disabledTab);
        bar.setTabBGColour(look.tabBackground);
        bar.setTabWidth(look.tabWidth);
        bar.setTitleString(titles);
        bar.setAnchor(true);
        bar.resize(838, 572);
        bar.changeTab(currentTab);
    }

    static const Look& look() { return std::get<0>(GetParam()); }
    static bool mirrored() { return std::get<1>(GetParam()) == Qt::RightToLeft; }

    QImage render() { return bar.grab().toImage().mirrored(mirrored(), false); }
    // Tab n as it would lie left to right.
    QRect tabArea(int n) const
    {
        const QRect area = bar.tabRect(n);
        if (!mirrored())
            return area;
        return {bar.width() - 1 - area.right(), area.top(), area.width(), area.height()};
    }

    QColor tabColour(int n) const
    {
        return n == currentTab ? look().tabBackground : look().disabledTab;
    }

    CVelmoraTabWidget bar;
};

TEST_P(TabBarPainting, EachTabFillsItsRectBesideAGapInTheBackground)
{
    const QImage image = render();
    const std::string background = hex(look().background);
    for (int n = 0; n < tabCount; ++n) {
        SCOPED_TRACE(testing::Message() << "tab " << n);
        const QRect area = tabArea(n);
        ASSERT_EQ(area.width(), look().tabWidth);
        const std::string fill = hex(tabColour(n));
        for (int y = area.top() + cornerRows; y <= area.bottom(); ++y) {
            EXPECT_EQ(colourAt(image, area.left(), y), fill) << "left edge, row " << y;
            EXPECT_EQ(colourAt(image, area.right() - 2, y), fill) << "right edge, row " << y;
            EXPECT_EQ(colourAt(image, area.right(), y), background) << "gap, row " << y;
        }
        for (int x = area.left(); x <= area.right() - 2; ++x)
            EXPECT_EQ(colourAt(image, x, area.bottom()), fill) << "bottom row, column " << x;
        EXPECT_EQ(colourAt(image, area.center().x(), area.top() - 1), background);
    }
    const QRect last = tabArea(tabCount - 1);
    EXPECT_EQ(colourAt(image, last.right() + 10, last.center().y()), background);
}

TEST_P(TabBarPainting, CurrentTabRunsIntoThePanelOthersStandOnItsRim)
{
    const QImage image = render();
    const std::string rimColour = hex(look().tabBackground);
    for (int n = 0; n < tabCount; ++n) {
        SCOPED_TRACE(testing::Message() << "tab " << n);
        const QRect area = tabArea(n);
        const int x = area.center().x();
        EXPECT_EQ(colourAt(image, x, area.bottom()), hex(tabColour(n)));
        for (int y = area.bottom() + 1; y <= area.bottom() + rim; ++y)
            EXPECT_EQ(colourAt(image, x, y), rimColour) << "row " << y;
        EXPECT_EQ(colourAt(image, x, area.bottom() + rim + 1), hex(look().background));
    }
    EXPECT_EQ(tabArea(0).bottom() + rim + 1, stackTop);
}

TEST_P(TabBarPainting, PanelRimSurroundsTheWidgetStackArea)
{
    const QRect stackArea(stackLeft, stackTop, bar.width() - stackLeft - stackMargin,
                          bar.height() - stackTop - stackMargin);
    const QRect panel = stackArea.adjusted(-rim, -rim, rim, rim);
    const std::string rimColour = hex(look().tabBackground);
    const std::string background = hex(look().background);
    const int midX = stackArea.center().x();
    const int midY = stackArea.center().y();

    QImage image = render();
    for (int d = 0; d < rim; ++d) {
        EXPECT_EQ(colourAt(image, panel.left() + d, midY), rimColour);
        EXPECT_EQ(colourAt(image, panel.right() - d, midY), rimColour);
        EXPECT_EQ(colourAt(image, midX, panel.bottom() - d), rimColour);
        EXPECT_EQ(colourAt(image, tabArea(tabCount - 1).right() + 10, panel.top() + d), rimColour);
    }
    EXPECT_EQ(colourAt(image, stackArea.left(), midY), background);
    EXPECT_EQ(colourAt(image, stackArea.right(), midY), background);
    EXPECT_EQ(colourAt(image, midX, stackArea.bottom()), background);
    EXPECT_EQ(colourAt(image, panel.left() - 1, midY), background);
    EXPECT_EQ(colourAt(image, panel.right() + 1, midY), background);
    EXPECT_EQ(colourAt(image, midX, panel.bottom() + 1), background);

    bar.setAnchorMarginRight(20);
    bar.setAnchorMarginBottom(30);
    image = render();
    EXPECT_EQ(colourAt(image, panel.right() - 20, midY), rimColour);
    EXPECT_EQ(colourAt(image, panel.right() - 19, midY), background);
    EXPECT_EQ(colourAt(image, midX, panel.bottom() - 30), rimColour);
    EXPECT_EQ(colourAt(image, midX, panel.bottom() - 29), background);

    bar.setAnchor(false);
    image = render();
    EXPECT_EQ(colourAt(image, panel.left(), midY), background);
    EXPECT_EQ(colourAt(image, tabArea(0).left() + 2, stackTop - 1), background);
}

TEST_P(TabBarPainting, TitlesAreDrawnInTheirFontColoursInsideTheirTabs)
{
    const QImage image = render();
    for (int n = 0; n < tabCount; ++n) {
        SCOPED_TRACE(testing::Message() << "tab " << n);
        const QRect inside = tabArea(n).adjusted(1, cornerRows, -3, 0);
        const QColor font = n == currentTab ? look().enabledFont : look().disabledFont;
        EXPECT_TRUE(containsColour(image, inside, font));
        EXPECT_GE(textLines(image, inside, tabColour(n)), 1);
    }
}

TEST_P(TabBarPainting, LongTitlesWrapOntoASecondLineShortOnesKeepOne)
{
    const QImage image = render();
    const int expectedLines[tabCount] = {1, 2, 1, 1};
    for (int n = 0; n < tabCount; ++n) {
        SCOPED_TRACE(testing::Message() << "tab " << n);
        const QRect inside = tabArea(n).adjusted(0, cornerRows, -2, 0);
        EXPECT_EQ(textLines(image, inside, tabColour(n)), expectedLines[n]);
    }
}

// The focus mark is a line two pixels inside the current tab, in the current title's colour.
TEST_P(TabBarPainting, FocusMarkOutlinesTheCurrentTabOnlyWhileTheBarHasFocus)
{
    bar.show();
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    const auto markPixels = [this](const QImage& image, int n) {
        const QRect area = tabArea(n);
        return std::vector<std::string>{
            colourAt(image, area.left() + 2, area.center().y()),
            colourAt(image, area.left() + 8, area.top() + 2),
            colourAt(image, area.right() - 4, area.center().y()),
            colourAt(image, area.left() + 8, area.bottom() - 2),
        };
    };

    bar.setFocus();
    ASSERT_TRUE(bar.hasFocus());
    QImage image = render();
    for (int n = 0; n < tabCount; ++n) {
        SCOPED_TRACE(testing::Message() << "tab " << n);
        const QColor expected = n == currentTab ? look().enabledFont : tabColour(n);
        EXPECT_EQ(markPixels(image, n), std::vector<std::string>(4, hex(expected)));
    }
    // Just outside the line and just inside it, the tab keeps its own colour.
    const QRect area = tabArea(currentTab);
    EXPECT_EQ(colourAt(image, area.left() + 1, area.center().y()), hex(tabColour(currentTab)));
    EXPECT_EQ(colourAt(image, area.left() + 3, area.center().y()), hex(tabColour(currentTab)));

    bar.clearFocus();
    image = render();
    EXPECT_EQ(markPixels(image, currentTab),
              std::vector<std::string>(4, hex(tabColour(currentTab))));
}

INSTANTIATE_TEST_SUITE_P(
    Looks, TabBarPainting,
    ::testing::Combine(::testing::ValuesIn(looks),
                       ::testing::Values(Qt::LeftToRight, Qt::RightToLeft)),
    [](const testing::TestParamInfo<std::tuple<Look, Qt::LayoutDirection>>& info) {
        const bool rightToLeft = std::get<1>(info.param) == Qt::RightToLeft;
        return std::string(std::get<0>(info.param).name) + (rightToLeft ? "RightToLeft" : "");
    });

// What a host may change on a bar it has painted: the next paint shows the bar as a new one with
// those settings would look, for tabs are drawn once and kept, the same tab for every bar.
struct BarSettings {
    Look look = looks[1];
    QString titles = QStringLiteral("INPUT;INPUT INSERT OUTPUT PATCH;LIST");
    qreal letterSpacing = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    int current = 1;
};

void apply(CVelmoraTabWidget& bar, const BarSettings& settings)
{
    bar.setLayoutDirection(settings.direction);
    QPalette palette = bar.palette();
    palette.setColor(bar.backgroundRole(), settings.look.background);
    bar.setPalette(palette);
    bar.setAutoFillBackground(true);
    QFont font = bar.font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, settings.letterSpacing);
    bar.setFont(font);
    bar.setEnblFontColor(settings.look.enabledFont);
    bar.setDisablFontColor(settings.look.disabledFont);
    bar.setDisablTabColor(settings.look.disabledTab);
    bar.setTabBGColour(settings.look.tabBackground);
    bar.setTabWidth(settings.look.tabWidth);
    bar.setTitleString(settings.titles);
    bar.resize(500, 200);
    bar.changeTab(settings.current);
}

struct Change {
    const char* name;
    std::function<void(BarSettings&)> apply;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

class ChangedBar : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedBar, RepaintsAsANewBarWithItsSettings)
{
    BarSettings before;
    CVelmoraTabWidget bar;
    apply(bar, before);
    const QImage first = bar.grab().toImage();

    BarSettings after = before;
    GetParam().apply(after);
    apply(bar, after);
    const QImage repainted = bar.grab().toImage();

    // Drawn with nothing kept from earlier paints.
    QPixmapCache::clear();
    CVelmoraTabWidget fresh;
    apply(fresh, after);
    const QImage expected = fresh.grab().toImage();
    ASSERT_NE(expected, first) << "the change shows on no pixel";
    EXPECT_EQ(repainted, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedBar,
    ::testing::Values(
        Change{"Title", [](BarSettings& s) { s.titles = QStringLiteral("INPUT;OUTPUT;LIST"); }},
        Change{"TabWidth", [](BarSettings& s) { s.look.tabWidth = 140; }},
        Change{"Font", [](BarSettings& s) { s.letterSpacing = 2; }},
        Change{"Direction", [](BarSettings& s) { s.direction = Qt::RightToLeft; }},
        Change{"CurrentTab", [](BarSettings& s) { s.current = 2; }},
        Change{"Background", [](BarSettings& s) { s.look.background = QColor(90, 10, 10); }},
        Change{"TabColour", [](BarSettings& s) { s.look.tabBackground = QColor(10, 90, 10); }},
        Change{"DisabledTabColour",
               [](BarSettings& s) { s.look.disabledTab = QColor(10, 10, 90); }},
        Change{"TitleColour", [](BarSettings& s) { s.look.enabledFont = QColor(255, 0, 255); }},
        Change{"DisabledTitleColour",
               [](BarSettings& s) { s.look.disabledFont = QColor(0, 255, 255); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

} // namespace
