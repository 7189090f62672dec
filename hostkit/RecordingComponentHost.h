#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <patcheditor/IComponentHost.h>

#include "hostkit/HostBehaviour.h"

// A component host that records every call in order and makes a plain widget, named after the
// class identifier, for any page class it is asked for, the way `behaviour` says, and puts each
// content it embeds where `placement` says. It keeps every content it made under a guard with the
// class it was asked for and the placeholder it was embedded in, and notes the first breach of the
// calling rules it sees (a call off the GUI thread, a null class or out-pointer, an out-pointer not
// set to null, a widget it did not make embedded, a call once it is retired).
// A hook set in `duringCreate` or `duringEmbed` runs once, inside the next such call (see
// ReentrantHost.h), as a host that waits, asks for another page or throws would: CreateComponent
// runs it before making the widget, EmbedComponent after placing it. It never throws except when
// its behaviour or a hook does.
class RecordingComponentHost final : public ComponentHostBase {
public:
    enum class Op { Create, Embed };
    // Into the page it is embedded in, or into a holder of the host's own (as a host that lays
    // its contents out later does), where it outlives the window unless the module deletes it.
    enum class Placement { IntoPage, Elsewhere };

    struct Call {
        Op op = Op::Create;
        // CreateComponent (a null class recorded as the null identifier)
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

    struct Content {
        QPointer<QWidget> widget;
        Guid classId;
        bool embedded = false;
        // The page placeholder that EmbedComponent placed it in.
        QPointer<QWidget> placeholder;
    };

    ContentBehaviour behaviour = ContentBehaviour::Create;
    Placement placement = Placement::IntoPage;
    // The windows that CloseInCreate closes.
    std::vector<QPointer<QWidget>> watched;
    // Every call since the last forgetHistory(), in order.
    std::vector<Call> calls;
    std::function<void()> duringCreate;
    std::function<void()> duringEmbed;

    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override;
    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override;

    // Every content made; forgetHistory() drops those that are gone.
    const std::vector<Content>& contents() const { return contents_; }
    int createCount() const;
    // The class of every CreateComponent call since the last forgetHistory(), in order.
    std::vector<Guid> classesAskedFor() const;
    // Contents made and still alive.
    int liveWidgets() const;
    // Live contents inside `window`.
    int liveWidgets(const QWidget* window) const;
    // Live contents of `classId` inside `window`.
    int liveWidgets(const QWidget* window, const Guid& classId) const;
    // Live contents of `classId` anywhere.
    int liveWidgets(const Guid& classId) const;
    // The first breach of the calling rules, or empty.
    const std::string& breach() const { return breach_; }
    // Forgets the calls recorded so far and the contents that are gone, so that long sessions keep
    // short lists and the host's own records are not counted as memory the module left behind.
    void forgetHistory();
    // Stands for the host having deleted its component host, as it does after the last Release:
    // the object stays, so that a call the module still makes is recorded (and noted as a breach,
    // answered E_FAIL) instead of reaching freed memory.
    void retire() { retired_ = true; }

    RecordingComponentHost() = default;
    // Starting afresh by assigning a new host deletes the holder of the contents placed elsewhere.
    RecordingComponentHost& operator=(RecordingComponentHost&&) = default;
    // Deletes the contents that no page took; the windows own every embedded one.
    ~RecordingComponentHost();

private:
    void noteBreach(const std::string& what);
    // The live content `widget`, or null.
    Content* made(const QWidget* widget);

    std::vector<Content> contents_;
    std::string breach_;
    bool retired_ = false;
    // Holds the contents placed elsewhere; made on first use, deleted with the contents it holds.
    std::unique_ptr<QWidget> elsewhere;
};
