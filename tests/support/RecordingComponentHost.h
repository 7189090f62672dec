#pragma once

#include <functional>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <patcheditor/IComponentHost.h>

// A component host that records every call in order and makes plain widgets as page contents.
// `mode` chooses how CreateComponent answers; the widgets it hands over with a failure or a throw
// stay its own, as the contract has it. A hook set in `duringCreate` or `duringEmbed` runs
// once, inside the next such call (see ReentrantHost.h), as a host that waits, asks for another
// page or throws would: CreateComponent runs it before making the widget, EmbedComponent after
// placing it.
class RecordingComponentHost final : public ComponentHostBase {
public:
    enum class Mode {
        Create,
        Fail,
        SucceedWithoutWidget,
        // Hands over a widget in *widget and still answers E_FAIL, or throws HostFailure.
        FailWithWidget,
        ThrowWithWidget,
    };
    enum class Op { Create, Embed };

    struct Call {
        Op op = Op::Create;
        // CreateComponent
        Guid classId;
        int flags = 0;
        bool widgetWasNull = false;
        void* reserved1 = nullptr;
        void* reserved2 = nullptr;
        // EmbedComponent
        QWidget* page = nullptr;
        QPoint position;
        bool visible = false;
        // Both: the widget made or embedded.
        QWidget* widget = nullptr;
    };

    Mode mode = Mode::Create;
    std::vector<Call> calls;
    // Every widget made, guarded: null once its owner deleted it.
    std::vector<QPointer<QWidget>> made;
    std::function<void()> duringCreate;
    std::function<void()> duringEmbed;

    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override;
    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override;

    int createCount() const;
    int liveWidgets() const;

    // Deletes the contents that no page took; the windows own every embedded one.
    ~RecordingComponentHost();
};
