// The printers reach a test file that does not include them, as every test program's do.
#include <gtest/gtest.h>

#include <QColor>
#include <QRect>
#include <QStringList>

namespace {

TEST(QtPrinters, FailureMessagesShowQtValuesAsTheyAreWritten)
{
    using ::testing::PrintToString;
    EXPECT_EQ(PrintToString(QRect(30, 53, 800, 511)), "QRect(30,53 800x511)");
    EXPECT_EQ(PrintToString(QSize(860, 594)), "QSize(860, 594)");
    EXPECT_EQ(PrintToString(QPoint(3, -7)), "QPoint(3,-7)");
    EXPECT_EQ(PrintToString(QColor(51, 51, 51)), "QColor(51, 51, 51)");
    EXPECT_EQ(PrintToString(QColor(1, 2, 3, 4)), "QColor(1, 2, 3, alpha 4)");
    EXPECT_EQ(PrintToString(QColor()), "QColor(invalid)");
    EXPECT_EQ(PrintToString(QStringList{"KIND", "PAGE"}), "{ \"KIND\", \"PAGE\" }");
}

} // namespace
