#pragma once

#include <QPointer>
#include <QStatusBar>

#include <patcheditor/IHostFrame.h>

// The host's frame object, attached to every editor window it opens. It reports each attachment
// in the main window's status bar.
class HostFrame final : public HostFrameBase {
public:
    explicit HostFrame(QStatusBar* statusBar) : statusBar_(statusBar) {}
    HostFrame(const HostFrame&) = delete;
    HostFrame& operator=(const HostFrame&) = delete;
    ~HostFrame() = default;

    HRESULT EditorWindowAttached(QWidget* window, int reserved) override;

private:
    QPointer<QStatusBar> statusBar_;
};
