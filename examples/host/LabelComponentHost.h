#pragma once

#include <QPointer>
#include <QWidget>

#include <patcheditor/IComponentHost.h>

// The host's services object, the smallest that works with any module: for every page class it
// makes a label that names the class. A real host makes its own widgets for the page classes it
// knows. It is not reference-counted: the host keeps it alive while any editor window exists.
class LabelComponentHost final : public ComponentHostBase {
public:
    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override;
    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override;

    // The last content widget made, while it exists (it lives inside the window's page).
    QWidget* lastMade() const { return lastMade_; }
    int madeCount() const { return madeCount_; }

private:
    QPointer<QWidget> lastMade_;
    int madeCount_ = 0;
};
