/*
 * Answers the module's two host calls with plain widgets and appends a record of each to one list,
 * from which tests read order and arguments. A call is recorded before its hook runs, so whatever
 * the hook sets off is listed after it. Guarded pointers to the widgets made serve both the live
 * count and the clean-up.
 */
#include "RecordingComponentHost.h"

#include <algorithm>

#include <QString>

#include "ReentrantHost.h"

HRESULT RecordingComponentHost::EmbedComponent(QWidget* widget, QWidget* page,
                                               const QPoint& position, bool visible)
{
    Call call;
    call.op = Op::Embed;
    call.widget = widget;
    call.page = page;
    call.position = position;
    call.visible = visible;
    calls.push_back(call);
    if (placement == Placement::Elsewhere) {
        if (!elsewhere)
            elsewhere = std::make_unique<QWidget>();
        widget->setParent(elsewhere.get());
    } else {
        widget->setParent(page);
    }
    widget->move(position);
    widget->setVisible(visible);
    runHookOnce(duringEmbed);
    return S_OK;
}

HRESULT RecordingComponentHost::CreateComponent(const Guid* classId, int flags, QWidget** widget,
                                                void* reserved1, void* reserved2)
{
    Call call;
    call.op = Op::Create;
    call.classId = *classId;
    call.flags = flags;
    // Read before the hook and the answer, either of which could change it.
    call.widgetWasNull = *widget == nullptr;
    call.reserved1 = reserved1;
    call.reserved2 = reserved2;
    // By index: the hook may record further calls.
    const std::size_t index = calls.size();
    calls.push_back(call);
    runHookOnce(duringCreate);
    if (mode == Mode::Create) {
        auto* content = new QWidget;
        content->setObjectName(QString::fromStdString(classId->toString()));
        made.emplace_back(content);
        *widget = content;
        calls[index].widget = content;
    }
    // SucceedWithoutWidget also ends here with S_OK, having left *widget untouched.
    return mode == Mode::Fail ? E_FAIL : S_OK;
}

int RecordingComponentHost::createCount() const
{
    return int(std::count_if(calls.begin(), calls.end(),
                             [](const Call& call) { return call.op == Op::Create; }));
}

int RecordingComponentHost::liveWidgets() const
{
    return int(std::count_if(made.begin(), made.end(),
                             [](const QPointer<QWidget>& widget) { return !widget.isNull(); }));
}

RecordingComponentHost::~RecordingComponentHost()
{
    // `elsewhere` is still alive here, so its contents have a parent and are skipped; they go when
    // the members are destroyed.
    for (const QPointer<QWidget>& widget : made) {
        if (widget && !widget->parent())
            delete widget.data();
    }
}
