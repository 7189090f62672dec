#pragma once

#include <QMainWindow>

#include "patchhost/HostFrame.h"

class HostCatalogue;
class QLabel;
class QMenu;

// The host's main window: a Windows menu built from the add-on's catalogue, a status bar that
// the host frame writes to, and the frame itself.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(const HostCatalogue& catalogue, const QString& modulePath);

    IHostFrame* hostFrame() { return &frame_; }
    // Says `text` in the window, above the hint, until the window closes: what the user should
    // know of this session (the settings file that is not used).
    void showNotice(const QString& text);

signals:
    // The user chose the editor `kind` from the menu or by its shortcut.
    void editorChosen(int kind);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildEditorMenus(const HostCatalogue& catalogue);
    QMenu* menuAt(const QStringList& levels);

    HostFrame frame_;
    QLabel* notice_;
};
