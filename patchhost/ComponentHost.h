#pragma once

#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <patcheditor/IComponentHost.h>

class HostCatalogue;

// The host's services object for editor add-ons: it makes the content of each editor page from
// the page's class identifier and places it into the page. The patch editor's six page classes get
// the demo console's pages; any other class gets a stand-in that names the class and the page, so
// that the pages of any module can be shown.
class ComponentHost final : public ComponentHostBase {
public:
    // What makes the content of one page class; it may throw. The default makes the demo pages and
    // the stand-ins.
    using ContentMaker = QWidget* (*)(const Guid& classId);

    // `catalogue`, when given, names the kinds that open a page in the stand-ins; it must outlive
    // the host.
    explicit ComponentHost(const HostCatalogue* catalogue = nullptr,
                           ContentMaker make = makeContent);
    ComponentHost(const ComponentHost&) = delete;
    ComponentHost& operator=(const ComponentHost&) = delete;
    // Deletes the contents that were made but never embedded; embedded ones belong to their page.
    ~ComponentHost();

    // Reparents `widget` into `page` at `position`.
    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override;
    // Makes content for any class; E_POINTER for a null class or out-pointer, the module's
    // mistake. E_FAIL only when the host itself fails to make the content (failure() says why).
    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override;

    // True when `window` shows content made here, that is, its current page has been filled.
    bool showsContentIn(const QWidget* window) const;
    // How often the host failed to make a content, and why it last did, naming the page class
    // (empty before the first failure). Refusing the module's own mistakes (null arguments) is
    // not a failure of the host.
    int failureCount() const { return failureCount_; }
    const QString& failure() const { return failure_; }

    // The demo page of one of the patch editor's page classes, or a stand-in for any other.
    static QWidget* makeContent(const Guid& classId);

private:
    // Keeps why making the content of `classId` failed.
    void noteFailure(const Guid& classId, const char* why) noexcept;

    const HostCatalogue* catalogue_;
    ContentMaker make_;
    std::vector<QPointer<QWidget>> made_;
    int failureCount_ = 0;
    QString failure_;
};
