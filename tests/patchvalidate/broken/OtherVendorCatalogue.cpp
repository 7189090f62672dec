// Not broken: our module as another vendor's, with an editor class identifier and page classes of
// its own. The validator must then take it for a module that is not the patch editor, hold it to
// the contract alone, and still click the host tab bar that its window has; a host must make
// content for page classes it has never heard of.
#include <map>
#include <memory>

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

HRESULT initializeWithOtherPages(IGenericEditorPluginInterface* self, std::intptr_t unused,
                                 IComponentHost* host)
{
    // One go-between per host, kept while the module is loaded: windows hold on to it.
    static std::map<IComponentHost*, std::unique_ptr<OtherPageClasses>> between;
    std::unique_ptr<OtherPageClasses>& forHost = between[host];
    if (host && !forHost)
        forHost = std::make_unique<OtherPageClasses>(host);
    using Init = HRESULT (*)(IGenericEditorPluginInterface*, std::intptr_t, IComponentHost*);
    return original<Init>(slot::Initialize)(self, unused, forHost.get());
}

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return patchedAddOn({{slot::CreateEditorDescriptor,
                          reinterpret_cast<void*>(withOtherClass<slot::CreateEditorDescriptor>)},
                         {slot::CreateEditorDescriptor2,
                          reinterpret_cast<void*>(withOtherClass<slot::CreateEditorDescriptor2>)},
                         {slot::Initialize, reinterpret_cast<void*>(initializeWithOtherPages)}});
}
