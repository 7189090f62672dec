#include "patchhost/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "patchhost/HostCatalogue.h"

namespace {

// `text` with a mnemonic where it has none: on the first letter of a word, else on any letter,
// that no other entry of the same menu uses.
QString withMnemonic(const QString& text, const QList<QAction*>& siblings)
{
    if (withoutMnemonic(text) != text)
        return text;
    QString used;
    for (const QAction* sibling : siblings) {
        const qsizetype at = sibling->text().indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < sibling->text().size())
            used += sibling->text().at(at + 1).toLower();
    }
    QList<qsizetype> candidates;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLetterOrNumber() && (i == 0 || text.at(i - 1).isSpace()))
            candidates << i;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLetterOrNumber())
            candidates << i;
    }
    for (qsizetype i : candidates) {
        if (!used.contains(text.at(i).toLower()))
            return QString(text).insert(i, QLatin1Char('&'));
    }
    return text;
}

} // namespace

MainWindow::MainWindow(const HostCatalogue& catalogue, const QString& modulePath)
    : frame_(statusBar())
{
    setWindowTitle(QStringLiteral("patchhost"));
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* quit =
        file->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, qApp, &QApplication::quit);
    // Quit ends the host from its editor windows too, as the editor shortcuts work there.
    quit->setShortcutContext(Qt::ApplicationShortcut);
    buildEditorMenus(catalogue);

    auto* hint = new QLabel(
        QStringLiteral("<p><b>Patch editor add-on</b></p>"
                       "<p>Choose an editor under <b>Windows &gt; Patch Editor</b>, or press "
                       "<b>Ctrl+5</b> for Input Patch.</p>"
                       "<p>The first choice opens the patch editor window; later choices turn "
                       "it to their page.</p>"),
        this);
    hint->setMargin(16);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Something in the window takes the focus when an editor window closes and this one is
    // active again; the hint is read to the user, and can be selected and copied.
    hint->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    hint->setFocusPolicy(Qt::StrongFocus);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setMargin(16);
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->hide();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(notice_);
    layout->addWidget(hint, 1);
    setCentralWidget(central);
    hint->setFocus();
    resize(480, 220);

    statusBar()->showMessage(
        QStringLiteral("%1 editors from %2").arg(catalogue.entries().size()).arg(modulePath));
}

void MainWindow::buildEditorMenus(const HostCatalogue& catalogue)
{
    for (const EditorEntry& entry : catalogue.entries()) {
        QStringList levels = entry.menuLevels();
        if (levels.isEmpty())
            levels = QStringList{QStringLiteral("&Windows"), entry.name()};
        const QString item = levels.takeLast();
        QMenu* menu = levels.isEmpty() ? menuAt({QStringLiteral("&Windows")}) : menuAt(levels);
        QAction* action = menu->addAction(withMnemonic(item, menu->actions()));
        if (!entry.shortcut.isEmpty()) {
            action->setShortcut(entry.shortcut);
            // The editor windows are windows of their own: the shortcut works in them too.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        const int kind = entry.kind;
        connect(action, &QAction::triggered, this, [this, kind] { emit editorChosen(kind); });
    }
}

// The menu reached through `levels` from the menu bar, made where it does not exist yet.
QMenu* MainWindow::menuAt(const QStringList& levels)
{
    QMenu* menu = nullptr;
    for (const QString& level : levels) {
        const QList<QAction*> actions = menu ? menu->actions() : menuBar()->actions();
        QMenu* next = nullptr;
        for (QAction* action : actions) {
            if (action->menu() && withoutMnemonic(action->text()) == withoutMnemonic(level))
                next = action->menu();
        }
        const QString title = withMnemonic(level, actions);
        if (!next)
            next = menu ? menu->addMenu(title) : menuBar()->addMenu(title);
        menu = next;
    }
    return menu;
}

void MainWindow::showNotice(const QString& text)
{
    notice_->setText(text);
    notice_->show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the host's main window ends the host, editor windows included.
    event->accept();
    QApplication::quit();
}
