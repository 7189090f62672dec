#include "BenchWindows.h"

#include <QCoreApplication>

#include "BenchHost.h"

namespace bench {

namespace {

// Loop turns allowed for a posted request to arrive; far more than it ever takes.
constexpr int turnLimit = 100;

} // namespace

QWidget* createEditorWindow()
{
    QWidget* window = BenchHost::instance().addOn()->CreateEditorWindow(openKind, nullptr);
    if (!window)
        fail("CreateEditorWindow gave no window");
    return window;
}

bool showsFirstPage(QWidget* window, int embeddedBefore)
{
    return BenchHost::instance().componentHost().embedded() > embeddedBefore &&
           currentTab(window) == openPage;
}

void awaitFirstPage(QWidget* window, int embeddedBefore)
{
    for (int turn = 0; turn < turnLimit; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (showsFirstPage(window, embeddedBefore))
            return;
    }
    fail("the first page never arrived");
}

} // namespace bench
