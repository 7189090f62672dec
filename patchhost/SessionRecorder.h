#pragma once

#include <QEvent>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class EditorWindows;
struct SessionStep;

// Writes the session a user makes with patchhost in the text language that patchvalidate
// replays (`patchvalidate --replay FILE MODULE`): windows opened and turned from the menu,
// restored tabs, every tab change the user makes (clicks, the switch keys, the tab bar's keys,
// assistive technology's press on a tab) and closes, with a loop turn between the user's actions.
// Each line is flushed as it is written, so that the file holds the session up to a crash.
class SessionRecorder : public QObject {
    Q_OBJECT

public:
    // Records what `windows` does into `path`; isOpen() says whether the file could be written.
    SessionRecorder(const QString& path, EditorWindows& windows);
    ~SessionRecorder() override;

    bool isOpen() const { return file_.isOpen(); }
    // Why the file could not be written.
    QString error() const { return file_.errorString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void opened(QWidget* window, int kind);
    // Input from the user, which may change a tab as it is delivered. Queued calls count with it:
    // assistive technology's actions (a tab's press) arrive as those.
    static bool isUserInput(QEvent::Type type);
    // Work queued earlier (timers, deletions, the host dispatcher's requests), which ends the
    // delivery of the user's input.
    static bool carriesQueuedWork(QEvent::Type type);
    // Writes `step`, after a loop turn when it begins a new action of the user.
    void record(const SessionStep& step, bool newAction = true);
    int slotOf(const QObject* window) const;

    QFile file_;
    const EditorWindows& host_;
    bool first_ = true;
    // Whether the event being delivered is the user's input or comes from it.
    bool inUserInput_ = false;
    // The windows by slot, as the session numbers them: slot n is windows_[n - 1].
    std::vector<QPointer<QWidget>> windows_;
};
