#include "Operations.h"

#include <memory>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTabWidget>
#include <QWidget>

#include "Anchors.h"
#include "BenchHost.h"
#include "BenchWindows.h"
#include "FrameSpans.h"

namespace bench {

namespace {

// ShowEditorPage's kind for showing the first page at once: kind - 1 == ~openPage.
constexpr int immediateKind = -openPage;
// Requests ask for the page the window shows already, so they measure the request's way through
// the queue and not a change of tab (which posts a request of its own).
constexpr int requestBatch = 100;

IGenericEditorPluginInterface* addOn()
{
    return BenchHost::instance().addOn();
}

int embeddedSoFar()
{
    return BenchHost::instance().componentHost().embedded();
}

// The window the open cases leave for their tidy step.
std::unique_ptr<QWidget> opened;

// Closed as a host closes it: the window deletes itself on the next turn.
void closeOpened()
{
    if (opened)
        opened.release()->close();
    settle();
}

// A window already showing its first page, the target of the request cases.
std::unique_ptr<QWidget> requestTarget;

QWidget* requestWindow()
{
    if (!requestTarget) {
        const int before = embeddedSoFar();
        requestTarget.reset(createEditorWindow());
        awaitFirstPage(requestTarget.get(), before);
    }
    return requestTarget.get();
}

void constructModuleWindow()
{
    delete createEditorWindow();
}

void openModuleWindow()
{
    const int before = embeddedSoFar();
    opened.reset(createEditorWindow());
    awaitFirstPage(opened.get(), before);
}

void openWindowDirectly()
{
    const int before = embeddedSoFar();
    opened.reset(createEditorWindow());
    addOn()->ShowEditorPage(opened.get(), immediateKind);
    if (!showsFirstPage(opened.get(), before))
        fail("the immediate page request showed nothing");
}

void postModuleRequests(int count)
{
    QWidget* window = requestWindow();
    for (int i = 0; i < count; ++i)
        addOn()->ShowEditorPage(window, openKind);
    settle();
}

void postStringInvocations(int count)
{
    QWidget* window = requestWindow();
    for (int i = 0; i < count; ++i)
        QMetaObject::invokeMethod(window, "showPage", Qt::QueuedConnection, Q_ARG(int, ~openPage));
    settle();
}

// The slot reached through its meta-method index, found once: what a functor written against
// the window's class would call, without the module's headers.
void callShowPageNow(QWidget* window)
{
    static const int index = window->metaObject()->indexOfMethod("showPage(int)");
    int page = ~openPage;
    void* arguments[] = {nullptr, &page};
    QMetaObject::metacall(window, QMetaObject::InvokeMetaMethod, index, arguments);
}

void postFunctorInvocations(int count)
{
    QWidget* window = requestWindow();
    for (int i = 0; i < count; ++i)
        QMetaObject::invokeMethod(
            window, [window] { callShowPageNow(window); }, Qt::QueuedConnection);
    settle();
}

// Windows kept open by the growth cases until the run closes them all.
std::vector<QWidget*> openWindows;

void closeOpenWindows()
{
    for (QWidget* window : openWindows)
        delete window;
    openWindows.clear();
}

// As a host opens them: each window's first page arrives before the next window is made.
void openWindowsToFirstPage(int count)
{
    openWindows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int before = embeddedSoFar();
        openWindows.push_back(createEditorWindow());
        awaitFirstPage(openWindows.back(), before);
    }
    closeOpenWindows();
}

// All windows made before the loop turns once, so every first request is still queued when the
// windows are closed.
template <typename Window> void openWindowsWithoutTurns(int count, Window* (*make)())
{
    openWindows.reserve(count);
    for (int i = 0; i < count; ++i)
        openWindows.push_back(make());
    closeOpenWindows();
}

std::vector<Operation> makeOperations()
{
    std::vector<Operation> all = {
        {"construct/module", 1, constructModuleWindow, settle},
        {"construct/tabwidget-empty", 1, [] { delete newEmptyPageTabWidget(); }},
        {"construct/tabwidget-real", 1, [] { delete newRealPageTabWidget(); }},
        {"open/module", 1, openModuleWindow, closeOpened},
        {"open/direct", 1, openWindowDirectly, closeOpened},
        {"request/module", requestBatch, [] { postModuleRequests(requestBatch); }},
        {"request/invoke-string", requestBatch, [] { postStringInvocations(requestBatch); }},
        {"request/invoke-functor", requestBatch, [] { postFunctorInvocations(requestBatch); }},
    };
    for (int count : {1, 10, 100, 1000}) {
        const std::string suffix = std::to_string(count);
        all.push_back({"growth/windows/" + suffix, count,
                       [count] { openWindowsToFirstPage(count); }, settle});
        all.push_back({"growth/windows-unturned/" + suffix, count,
                       [count] { openWindowsWithoutTurns(count, createEditorWindow); }, settle});
        all.push_back({"growth/tabwidget-unturned/" + suffix, count,
                       [count] { openWindowsWithoutTurns(count, newEmptyPageTabWidget); }, settle});
    }
    for (int count : {10, 1000, 100000}) {
        all.push_back({"growth/requests/" + std::to_string(count), count,
                       [count] { postModuleRequests(count); }});
        all.push_back({"growth/invoke-string/" + std::to_string(count), count,
                       [count] { postStringInvocations(count); }});
    }
    addFrameSpans(all);
    return all;
}

} // namespace

const std::vector<Operation>& operations()
{
    static const std::vector<Operation> all = makeOperations();
    return all;
}

const Operation* findOperation(const std::string& name)
{
    for (const Operation& operation : operations()) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

void closeOperationWindows()
{
    requestTarget.reset();
    closeOpened();
}

} // namespace bench
