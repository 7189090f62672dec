#include "patchhost/PageWidgets.h"

#include <memory>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "patchhost/DemoPatchData.h"

namespace {

// Rules for the page's children only: the page itself keeps the palette background that the
// editor window gives it.
const char* const pageStyle = R"(
QLabel#pageHeading { color: #f2f2f2; font-size: 15px; font-weight: bold; }
QLabel#pageSummary { color: #a6a6a6; font-size: 12px; }
QLabel#standInPlace { color: #e2e2e2; font-size: 13px; }
QTableWidget, QTreeWidget {
    background-color: #2a2a2a; alternate-background-color: #303030; color: #e2e2e2;
    border: 1px solid #474747; font-size: 12px; outline: 0;
    selection-background-color: #3d5f80; selection-color: #ffffff;
}
QTableWidget:focus, QTreeWidget:focus { border: 1px solid #8fb8e0; }
QTableWidget::item, QTreeWidget::item { padding: 0px 8px; border: none; }
QTableWidget::item:selected, QTreeWidget::item:selected { background-color: #3d5f80; color: #ffffff; }
QHeaderView { background-color: #222222; border: none; }
QHeaderView::section {
    background-color: #222222; color: #9c9c9c; font-size: 11px; font-weight: bold;
    padding: 4px 8px 4px 11px; border: none; border-bottom: 1px solid #4d4d4d;
}
QScrollBar:vertical { background: #2a2a2a; width: 12px; margin: 0; border: none; }
QScrollBar::handle:vertical { background: #575757; min-height: 28px; border-radius: 4px; margin: 2px; }
QScrollBar::handle:vertical:hover { background: #6a6a6a; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)";

const QString standInPlaceName = QStringLiteral("standInPlace");

// The demo's texts are English: numbers with units ("0.0 dB"), marks after a word ("NO.").
// Views draw them in the layout's direction, which under a right-to-left layout would turn them
// round ("dB 0.0", ".NO"): each is isolated (LRI ... PDI) as left to right text, and placed as the
// layout places it. Only what is drawn is isolated: what assistive technology reads stays as it
// is. (Labels find their direction in their own text.)
QString leftToRight(const QString& text)
{
    // Left to right, the texts need nothing, and the isolates would still be measured.
    if (!QGuiApplication::isRightToLeft())
        return text;
    return QChar(0x2066) + text + QChar(0x2069);
}

class LeftToRightCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return leftToRight(QStyledItemDelegate::displayText(value, locale));
    }
};

const QColor dimText(122, 122, 122);
const QColor activeText(232, 163, 61);
constexpr int rowHeight = 22;

// Nothing patched and switched-off cells recede, switched-on cells stand out; other cells keep
// the view's text colour (an invalid colour).
QColor cellTone(const QString& text)
{
    if (text == notPatched || text == switchedOff)
        return dimText;
    if (text == switchedOn)
        return activeText;
    return {};
}

// The frame every page shares: heading and summary over the view. The labels are read as text;
// the view carries them too, so that the focus landing in it says what it lists.
std::unique_ptr<QWidget> pageFrame(const PageContent& content, QWidget* view)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(content.heading);
    page->setAccessibleName(content.heading);
    view->setAccessibleName(content.heading);
    view->setAccessibleDescription(content.summary);
    page->setStyleSheet(QString::fromLatin1(pageStyle));

    auto* heading = new QLabel(content.heading);
    heading->setObjectName(QStringLiteral("pageHeading"));
    auto* summary = new QLabel(content.summary);
    summary->setObjectName(QStringLiteral("pageSummary"));
    auto* top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(summary);

    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(view, 1);
    return page;
}

void configureView(QAbstractItemView* view)
{
    view->setItemDelegate(new LeftToRightCells(view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    // Reached by Tab and walked with the arrow keys; Tab itself leaves the view again.
    view->setFocusPolicy(Qt::StrongFocus);
    view->setTabKeyNavigation(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Selects the row and makes it the one the arrow keys start from. The view is not told of the new
// current item: a table announces every change of its current cell to assistive technology as
// focus, focused or not, and it would scroll to the row, while every page opens at its first row.
// The view reads the current item from the selection model when it is painted or takes focus.
void markSelected(QAbstractItemView* view, int row)
{
    if (row < 0)
        return;
    const QModelIndex index = view->model()->index(row, 0);
    {
        const QSignalBlocker quiet(view->selectionModel());
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

QWidget* makeTablePage(const PageContent& content)
{
    auto* table = new QTableWidget(int(content.rows.size()), int(content.columns.size()));
    std::unique_ptr<QWidget> page = pageFrame(content, table);
    configureView(table);
    for (int column = 0; column < int(content.columns.size()); ++column) {
        auto* title = new QTableWidgetItem(leftToRight(content.columns.at(column)));
        title->setData(Qt::AccessibleTextRole, content.columns.at(column));
        table->setHorizontalHeaderItem(column, title);
    }
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setHighlightSections(false);

    for (int row = 0; row < int(content.rows.size()); ++row) {
        for (int column = 0; column < content.rows[row].size(); ++column) {
            const QString& text = content.rows[row].at(column);
            auto* item = new QTableWidgetItem(text);
            if (const QColor tone = cellTone(text); tone.isValid())
                item->setForeground(tone);
            table->setItem(row, column, item);
        }
    }
    // Every column as wide as its texts with room to spare; the last one takes the rest.
    table->resizeColumnsToContents();
    for (int column = 0; column + 1 < table->columnCount(); ++column)
        table->setColumnWidth(column, table->columnWidth(column) + 36);
    table->horizontalHeader()->setStretchLastSection(true);
    markSelected(table, content.selectedRow);
    return page.release();
}

QWidget* makeListPage(const PageContent& content)
{
    auto* list = new QTreeWidget;
    std::unique_ptr<QWidget> page = pageFrame(content, list);
    configureView(list);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setColumnCount(int(content.columns.size()));
    for (int column = 0; column < int(content.columns.size()); ++column) {
        list->headerItem()->setText(column, leftToRight(content.columns.at(column)));
        list->headerItem()->setData(column, Qt::AccessibleTextRole, content.columns.at(column));
    }
    list->header()->setHighlightSections(false);

    for (const QStringList& row : content.rows) {
        auto* item = new QTreeWidgetItem(list, row);
        item->setSizeHint(0, QSize(0, rowHeight));
        for (int column = 0; column < row.size(); ++column) {
            if (const QColor tone = cellTone(row.at(column)); tone.isValid())
                item->setForeground(column, tone);
        }
    }
    for (int column = 0; column + 1 < list->columnCount(); ++column) {
        list->resizeColumnToContents(column);
        list->setColumnWidth(column, list->columnWidth(column) + 36);
    }
    markSelected(list, content.selectedRow);
    return page.release();
}

QWidget* makeStandInPage(const QString& classId)
{
    auto* text = new QLabel;
    text->setObjectName(standInPlaceName);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    std::unique_ptr<QWidget> page =
        pageFrame(PageContent{QStringLiteral("PAGE CLASS %1").arg(classId),
                              QStringLiteral("stand-in content made by patchhost"),
                              {},
                              {},
                              -1},
                  text);
    page->setObjectName(classId);
    showStandInPlace(page.get(), QStringLiteral("no page yet"));
    return page.release();
}

void showStandInPlace(QWidget* content, const QString& place)
{
    auto* text = content->findChild<QLabel*>(standInPlaceName, Qt::FindDirectChildrenOnly);
    if (!text)
        return;
    text->setText(QStringLiteral("patchhost has no page of its own for this page class: this "
                                 "stands in for the module's page content.\n\nShown in: %1.")
                      .arg(place));
}
