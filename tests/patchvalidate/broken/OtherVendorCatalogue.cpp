// Not broken: our module as another vendor's, with an editor class identifier and page classes of
// its own. The validator must then take it for a module that is not the patch editor, hold it to
// the contract alone, and still click the host tab bar that its window has; a host must make
// content for page classes it has never heard of.
#include <map>
#include <memory>
#include <vector>

#include <QObject>
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/IComponentHost.h>

namespace {

// {0D7A3C52-6E1B-4F08-9A43-2C5B8E71F690}
constexpr Guid otherVendorClassId(0x0D7A3C52, 0x6E1B, 0x4F08, 0x9A, 0x43, 0x2C, 0x5B, 0x8E, 0x71,
                                  0xF6, 0x90);

using Create = EditorDescriptor* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);

template <int index>
EditorDescriptor* withOtherClass(IGenericEditorPluginInterface* self, std::int32_t kind,
                                 HRESULT* out)
{
    EditorDescriptor* descriptor = original<Create>(index)(self, kind, out);
    if (descriptor)
        descriptor->classId = otherVendorClassId;
    return descriptor;
}

// Stands between our window and the host's component host and gives each page class a new
// identifier: the first part of the identifier turned into its complement.
class OtherPageClasses final : public ComponentHostBase {
public:
    explicit OtherPageClasses(IComponentHost* host) : host(host) {}

    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override
    {
        return host->EmbedComponent(widget, page, position, visible);
    }

    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override
    {
        if (!classId)
            return host->CreateComponent(classId, flags, widget, reserved1, reserved2);
        Guid other = *classId;
        for (int i = 0; i < 4; ++i)
            other.bytes()[i] = static_cast<std::uint8_t>(~other.bytes()[i]);
        return host->CreateComponent(&other, flags, widget, reserved1, reserved2);
    }

private:
    IComponentHost* const host;
};

// The go-betweens of each add-on: its windows hold on to them, so they are kept as long as the
// add-on or any of its windows lives (a host may release the add-on before it closes a window).
// Hosts made and gone one after another, at new addresses, leave nothing behind.
struct GoBetweens {
    std::vector<std::unique_ptr<OtherPageClasses>> made;
};
std::map<IGenericEditorPluginInterface*, std::shared_ptr<GoBetweens>> ofAddOn;

std::shared_ptr<GoBetweens>& goBetweensOf(IGenericEditorPluginInterface* addOn)
{
    std::shared_ptr<GoBetweens>& found = ofAddOn[addOn];
    if (!found)
        found = std::make_shared<GoBetweens>();
    return found;
}

HRESULT initializeWithOtherPages(IGenericEditorPluginInterface* self, std::intptr_t unused,
                                 IComponentHost* host)
{
    OtherPageClasses* forHost = nullptr;
    // Without memory for a go-between the windows made from now on make no content, as windows
    // made with a null host do; nothing may escape to the host.
    try {
        if (host) {
            GoBetweens& goBetweens = *goBetweensOf(self);
            goBetweens.made.push_back(std::make_unique<OtherPageClasses>(host));
            forHost = goBetweens.made.back().get();
        }
    } catch (...) {
        forHost = nullptr;
    }
    using Init = HRESULT (*)(IGenericEditorPluginInterface*, std::intptr_t, IComponentHost*);
    return original<Init>(slot::Initialize)(self, unused, forHost);
}

QWidget* openKeepingGoBetweens(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    QWidget* window = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    // The connection, and the go-betweens it holds, go with the window. A window that cannot
    // keep them is not made: nothing may escape to the host.
    try {
        if (window)
            QObject::connect(window, &QObject::destroyed, [kept = goBetweensOf(self)] {});
    } catch (...) {
        delete window;
        window = nullptr;
        if (out)
            *out = E_FAIL;
    }
    return window;
}

std::int32_t releaseWithOtherPages(IGenericEditorPluginInterface* self)
{
    using Release = std::int32_t (*)(IGenericEditorPluginInterface*);
    const std::int32_t count = original<Release>(slot::Release)(self);
    if (count == 0)
        ofAddOn.erase(self);
    return count;
}

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return patchedAddOn({{slot::CreateEditorDescriptor,
                          reinterpret_cast<void*>(withOtherClass<slot::CreateEditorDescriptor>)},
                         {slot::CreateEditorDescriptor2,
                          reinterpret_cast<void*>(withOtherClass<slot::CreateEditorDescriptor2>)},
                         {slot::Initialize, reinterpret_cast<void*>(initializeWithOtherPages)},
                         {slot::CreateEditorWindow, reinterpret_cast<void*>(openKeepingGoBetweens)},
                         {slot::Release, reinterpret_cast<void*>(releaseWithOtherPages)}});
}
