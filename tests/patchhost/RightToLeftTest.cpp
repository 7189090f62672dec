// The demo's pages under a right-to-left layout (-reverse): the columns mirror, and each text is
// still drawn in its own order, "0.0 dB" and "NO." rather than "dB 0.0" and ".NO"; assistive
// technology reads the texts as written.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "patchhost/DemoPatchData.h"
#include "patchhost/PageWidgets.h"

namespace {

// Where the pixels of `colour` begin from the left in `image`, or -1.
int leftmostPixel(const QImage& image, bool (*isColour)(QColor))
{
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (isColour(image.pixelColor(x, y)))
                return x;
    return -1;
}

bool isRed(QColor pixel)
{
    return pixel.red() > 150 && pixel.green() < 110 && pixel.blue() < 110;
}

bool isBlue(QColor pixel)
{
    return pixel.blue() > 150 && pixel.red() < 110 && pixel.green() < 110;
}

// Whether `drawn`, laid out in a right-to-left paragraph as a view lays out its texts, shows the
// first character of `text` left of its last: drawn in two colours and found on the picture.
bool readsLeftToRight(const QString& drawn, const QString& text)
{
    QFont font;
    font.setPixelSize(24);
    QTextLayout layout(drawn, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    const int first = int(drawn.indexOf(text));
    const int last = first + int(text.size()) - 1;
    layout.setFormats({{first, 1, red}, {last, 1, blue}});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(600);
    layout.endLayout();

    QImage picture(640, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    layout.draw(&painter, QPointF(10, 4));
    painter.end();
    const int firstAt = leftmostPixel(picture, isRed);
    const int lastAt = leftmostPixel(picture, isBlue);
    EXPECT_GE(firstAt, 0) << text.toStdString();
    EXPECT_GE(lastAt, 0) << text.toStdString();
    return firstAt < lastAt;
}

// The title of `column` as assistive technology reads it, from the view's column header cells.
QString accessibleColumnTitle(QAbstractItemView* view, int column)
{
    QAccessibleInterface* viewInterface = QAccessible::queryAccessibleInterface(view);
    int headerCell = 0;
    for (int child = 0; viewInterface && child < viewInterface->childCount(); ++child) {
        QAccessibleInterface* cell = viewInterface->child(child);
        if (cell && cell->role() == QAccessible::ColumnHeader && headerCell++ == column)
            return cell->text(QAccessible::Name);
    }
    return QStringLiteral("(no header cell)");
}

struct Page {
    const char* name;
    QWidget* (*make)(const PageContent&);
    PageContent (*content)();
};

void PrintTo(const Page& page, std::ostream* out)
{
    *out << page.name;
}

class PageRightToLeft : public ::testing::TestWithParam<Page> {
protected:
    PageRightToLeft() { QApplication::setLayoutDirection(Qt::RightToLeft); }
    ~PageRightToLeft() override { QApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST_P(PageRightToLeft, TextsWithNumbersAndMarksKeepTheirOrderAndAreReadAsWritten)
{
    const PageContent content = GetParam().content();
    const std::unique_ptr<QWidget> page(GetParam().make(content));
    auto* view = page->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isRightToLeft());
    QAbstractItemModel* model = view->model();
    auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegate());
    ASSERT_NE(delegate, nullptr);

    int turnable = 0;
    for (int column = 0; column < int(content.columns.size()); ++column) {
        const QString& title = content.columns.at(column);
        const QString drawn = model->headerData(column, Qt::Horizontal).toString();
        EXPECT_TRUE(readsLeftToRight(drawn, title)) << title.toStdString();
        EXPECT_EQ(accessibleColumnTitle(view, column), title);
        turnable += !readsLeftToRight(title, title);
    }
    for (int row = 0; row < int(content.rows.size()); ++row) {
        for (int column = 0; column < int(content.rows[row].size()); ++column) {
            const QString& text = content.rows[row].at(column);
            const QModelIndex index = model->index(row, column);
            EXPECT_EQ(index.data().toString(), text) << "the model's text is changed";
            if (text.size() < 2)
                continue;
            const QString drawn = delegate->displayText(index.data(), view->locale());
            EXPECT_TRUE(readsLeftToRight(drawn, text))
                << "row " << row << ": " << text.toStdString();
            turnable += !readsLeftToRight(text, text);
        }
    }
    // The page has texts that a right-to-left layout would turn round, or the test shows nothing.
    EXPECT_GT(turnable, 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageRightToLeft,
                         ::testing::Values(Page{"InputPatch", makeTablePage, inputPatchContent},
                                           Page{"DirectOut", makeTablePage, directOutContent},
                                           Page{"PatchList", makeListPage, patchListContent}));

} // namespace
