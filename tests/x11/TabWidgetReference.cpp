// A plain QTabWidget window with the patch editor's six tabs, each page a widget holding a table,
// as the patch editor's placeholders hold the host's content: what the x11 tests compare the patch
// editor's accessible tree with.
#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTabWidget tabs;
    tabs.setWindowTitle(QStringLiteral("Reference Tabs"));
    for (const char* title : {"INPUT PATCH", "OUTPUT PATCH", "INPUT INSERT PATCH",
                              "OUTPUT INSERT PATCH", "DIRECT OUT PATCH", "PATCH LIST"}) {
        auto* page = new QWidget;
        auto* table = new QTableWidget(3, 2, page);
        table->setAccessibleName(QString::fromLatin1(title));
        tabs.addTab(page, QString::fromLatin1(title));
    }
    tabs.resize(860, 594);
    tabs.show();
    return application.exec();
}
