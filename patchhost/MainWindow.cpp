#include "patchhost/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "patchhost/HostCatalogue.h"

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
    setCentralWidget(hint);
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
        QAction* action = menu->addAction(item);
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
            if (action->menu() && action->text() == level)
                next = action->menu();
        }
        if (!next)
            next = menu ? menu->addMenu(level) : menuBar()->addMenu(level);
        menu = next;
    }
    return menu;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the host's main window ends the host, editor windows included.
    event->accept();
    QApplication::quit();
}
