#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "patchhost/SettingsStore.h"
#include <patcheditor/ComBase.h>

class ComponentHost;
class HostCatalogue;
class IEditorExtensions;
class IGenericEditorPluginInterface;
class IHostFrame;

// The patch editor windows that the host has open. Windows are made by the add-on, shown by the
// host, attached to the host frame, and closed by the user (they delete themselves) or at exit.
class EditorWindows : public QObject {
    Q_OBJECT

public:
    EditorWindows(IGenericEditorPluginInterface* addOn, const HostCatalogue& catalogue,
                  const ComponentHost& componentHost, IHostFrame* frame);
    ~EditorWindows() override;

    // What a menu choice does: turns the current window to `kind` and brings it forward (shown,
    // raised, active), or opens one for it when none is open: where the user closed the last one,
    // and at the page it was left at when that was opened for `kind` too. Returns the window, or
    // null when the add-on made none.
    QWidget* choose(int kind);
    // Opens each saved window again and gives it back its private data at once, as it was saved,
    // one after the other, without turning the loop. A window that does not read back what it was
    // given (as the same value or the same text) is kept, with a warning.
    void restore(const std::vector<SavedWindow>& windows);
    // The window the user closed last, as a menu choice opens it again; none at first.
    void setLastClosed(const std::optional<SavedWindow>& window) { lastClosed_ = window; }
    // Whether the host is giving a window its private data back, which may change its tab.
    bool givingBackPrivateData() const { return givingBack_; }
    // Runs the event loop until `window` shows page `tab` with its content and the requests
    // that led there have been carried out. False when that does not happen within the settle
    // timeout.
    bool settle(QWidget* window, int tab);
    // 30 s unless set.
    void setSettleTimeout(int milliseconds) { settleTimeoutMs_ = milliseconds; }
    // The window that new windows are placed beside: the host's main window.
    void setPlacementAnchor(const QWidget* anchor) { anchor_ = anchor; }

    // The window last opened or activated, or null.
    QWidget* current() const;
    // The window's current tab as a host sees it: its host tab bar's (the one named "TabWidget",
    // else any), else its private data where that is an integer; -1 when neither tells.
    int currentTab(QWidget* window) const;
    // The session as it would be saved: the open windows, leaving out `closing`, and the window
    // closed last.
    SavedSession snapshot(const QWidget* closing = nullptr) const;
    // Deletes every open window and lets the requests still queued for them run out.
    void closeAll();

signals:
    // The user is closing a window; it still works during the signal.
    void windowClosing(QWidget* window);
    // The application is about to quit, with every window still open. The windows that the
    // toolkit then closes are not announced with windowClosing.
    void quitting();
    // What the host did to a window, for a recorder: opened it for `kind` and attached the frame,
    // asked it to turn to `kind`, gave it back its private data.
    void windowOpened(QWidget* window, int kind);
    void pageRequested(QWidget* window, int kind);
    void privateDataRestored(QWidget* window, const QVariant& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OpenWindow {
        QPointer<QWidget> window;
        int kind;
        // The window's interface, from GetEditorExtensions; null when the add-on gave none.
        IEditorExtensions* extensions;
        // The position it was opened at, kept where the compositor, not the host, places windows.
        std::optional<QPoint> openedAt;
        // What its saved entry held that this version does not know, saved with it again.
        SettingsEntry otherKeys;
    };

    // Opens a window for `kind` and shows it, placed at `position` (its frame's) moved onto the
    // screen it is mostly on, else beside the anchor; `otherKeys` are saved with it again.
    QWidget* open(int kind, const std::optional<QPoint>& position = std::nullopt,
                  const SettingsEntry& otherKeys = {});
    // Opens `saved` and gives it back its private data.
    QWidget* reopen(const SavedWindow& saved);
    // Where the window is, as it is saved.
    static std::optional<QPoint> positionOf(const OpenWindow& open);
    IEditorExtensions* extensionsOf(const QWidget* window) const;
    // GetPrivateData of an open window's interface; E_FAIL when it has none.
    HRESULT privateDataOf(const QWidget* window, QVariant* data) const;
    bool showsPage(QWidget* window, int tab) const;

    IGenericEditorPluginInterface* addOn_;
    const HostCatalogue& catalogue_;
    const ComponentHost& componentHost_;
    IHostFrame* frame_;
    std::vector<OpenWindow> open_;
    std::optional<SavedWindow> lastClosed_;
    bool quitting_ = false;
    bool givingBack_ = false;
    int settleTimeoutMs_ = 30000;
    QPointer<const QWidget> anchor_;
};
