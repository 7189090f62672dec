#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include <patcheditor/IComponentHost.h>

// The host's services object for editor add-ons: it makes the content of each patch editor page
// from the page's class identifier and places it into the page.
class ComponentHost final : public ComponentHostBase {
public:
    ComponentHost() = default;
    ComponentHost(const ComponentHost&) = delete;
    ComponentHost& operator=(const ComponentHost&) = delete;
    // Deletes the contents that were made but never embedded; embedded ones belong to their page.
    ~ComponentHost();

    // Reparents `widget` into `page` at `position`.
    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override;
    // Knows the six patch editor pages; E_FAIL for any other class.
    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override;

    // True when `window` shows content made here, that is, its current page has been filled.
    bool showsContentIn(const QWidget* window) const;

private:
    std::vector<QPointer<QWidget>> made_;
};
