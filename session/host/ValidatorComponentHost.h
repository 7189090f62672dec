#pragma once

#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "HostBehaviour.h"
#include <patcheditor/IComponentHost.h>

// The validator's component host. It makes page contents the way `behaviour` says, for any class
// identifier it is asked for, keeps every content it made under a guard with the class it was
// asked for and the placeholder it was embedded in, and notes the first breach of the calling rules
// it sees (a call off the GUI thread, an out-pointer not set to null, an unknown widget embedded).
// It never throws except when its behaviour is to throw.
class ValidatorComponentHost final : public ComponentHostBase {
public:
    struct Content {
        QPointer<QWidget> widget;
        Guid classId;
        bool embedded = false;
        // The page placeholder that EmbedComponent placed it in.
        QPointer<QWidget> placeholder;
    };

    ContentBehaviour behaviour = ContentBehaviour::Create;
    // The windows that CloseInCreate closes.
    std::vector<QPointer<QWidget>> watched;

    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override;
    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override;

    const std::vector<Content>& contents() const { return contents_; }
    int createCalls() const { return int(classesAskedFor_.size()); }
    // The class of every CreateComponent call, in order (a null class as the null identifier).
    const std::vector<Guid>& classesAskedFor() const { return classesAskedFor_; }
    // Contents made and still alive.
    int liveContents() const;
    // Live contents inside `window`.
    int liveContents(const QWidget* window) const;
    // Live contents of `classId` inside `window`.
    int liveContents(const QWidget* window, const Guid& classId) const;
    // Live contents of `classId` anywhere.
    int liveContents(const Guid& classId) const;
    // The first breach of the calling rules, or empty.
    const std::string& breach() const { return breach_; }
    // Forgets the contents that are gone, so that long sessions keep a short list.
    void forgetDeleted();

    // Deletes the contents that nobody took; windows own the embedded ones.
    ~ValidatorComponentHost();

private:
    void noteBreach(const std::string& what);
    // The live content `widget`, or null.
    Content* made(const QWidget* widget);

    std::vector<Content> contents_;
    std::vector<Guid> classesAskedFor_;
    std::string breach_;
};
