#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <patcheditor/IComponentHost.h>

// A component host that records every call in order and makes plain widgets as page contents.
// `mode` chooses how CreateComponent answers, `placement` where EmbedComponent puts the content. A
// hook set in `duringCreate` or `duringEmbed` runs once, inside the next such call (see
// ReentrantHost.h), as a host that waits, asks for another page or throws would: CreateComponent
// runs it before making the widget, EmbedComponent after placing it.
class RecordingComponentHost final : public ComponentHostBase {
public:
    enum class Mode { Create, Fail, SucceedWithoutWidget };
    enum class Op { Create, Embed };
    // Into the page it is embedded in, or into a holder of the host's own (as a host that lays
    // its contents out later does), where it outlives the window unless the module deletes it.
    enum class Placement { IntoPage, Elsewhere };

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
    Placement placement = Placement::IntoPage;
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

private:
    // Holds the contents placed elsewhere; made on first use, deleted with the contents it holds.
    std::unique_ptr<QWidget> elsewhere;
};
