// Figures, reported and not judged: the time to open a window to its first page, the heap a window
// takes, the cost of a page request, each beside Qt's own nearest equivalent in the same run.
#include <chrono>
#include <cstdio>

#include <QMetaObject>
#include <QTabWidget>

#include "hostkit/EventLoop.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/checks/HeapInUse.h"
#include "patchvalidate/checks/HostedAddOn.h"
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Qt's own: a tab widget with as many pages as the module's window, its first page filled.
QTabWidget* openQtTabs(int pages)
{
    auto* tabs = new QTabWidget;
    for (int page = 0; page < pages; ++page)
        tabs->addTab(new QWidget, QStringLiteral("PAGE %1").arg(page));
    tabs->setCurrentIndex(0);
    settleEvents(1);
    return tabs;
}

std::string figure(const char* what, double module, double qt, const char* unit)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s: %.1f %s (Qt's QTabWidget %.1f %s, %.2f x)", what, module,
                  unit, qt, unit, qt > 0 ? module / qt : 0.0);
    return text;
}

void windowFigures(CheckContext& context)
{
    HostedAddOn addOn(context);
    const int pages = int(addOn.catalogue.pages.size());
    const int rounds = context.scaled(4);
    // Open to first page, and the heap each takes while open.
    double moduleTime = 0, qtTime = 0, moduleHeap = 0, qtHeap = 0;
    for (int i = 0; i < rounds; ++i) {
        long before = heapInUse();
        Clock::time_point start = Clock::now();
        QWidget* window = addOn->CreateEditorWindow(1, nullptr);
        check(window, "no window");
        settleEvents(1);
        moduleTime += microseconds(Clock::now() - start);
        moduleHeap += double(heapInUse() - before);
        delete window;
        settleEvents(1);
        addOn.host.forgetHistory();

        before = heapInUse();
        start = Clock::now();
        QTabWidget* tabs = openQtTabs(pages);
        qtTime += microseconds(Clock::now() - start);
        qtHeap += double(heapInUse() - before);
        delete tabs;
    }
    // A page request carried out, beside a queued call of Qt's.
    QWidget* window = addOn->CreateEditorWindow(1, nullptr);
    QTabWidget* tabs = openQtTabs(pages);
    settleEvents(1);
    const int requests = context.scaled(40);
    Clock::time_point start = Clock::now();
    for (int i = 0; i < requests; ++i) {
        addOn->ShowEditorPage(window, i % addOn.catalogue.editorCount + 1);
        settleEvents(1);
    }
    const double request = microseconds(Clock::now() - start) / requests;
    start = Clock::now();
    for (int i = 0; i < requests; ++i) {
        QMetaObject::invokeMethod(tabs, "setCurrentIndex", Qt::QueuedConnection,
                                  Q_ARG(int, i % pages));
        settleEvents(1);
    }
    const double queued = microseconds(Clock::now() - start) / requests;
    delete window;
    delete tabs;
    settleEvents(1);
    context.note =
        figure("open to first page", moduleTime / rounds, qtTime / rounds, "us") + "\n" +
        figure("heap per window", moduleHeap / rounds / 1024, qtHeap / rounds / 1024, "KiB") +
        "\n" + figure("page request carried out", request, queued, "us");
}

} // namespace

void figureChecks(std::vector<Check>& checks)
{
    checks.push_back({"figures.windows", "figures", 6, true,
                      "open time, heap per window and request cost beside Qt's (not judged)",
                      windowFigures});
}
