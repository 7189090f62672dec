// A correct module built as a Debug build without hidden visibility: its factory gives our
// module's add-on unchanged, but the Qt inline functions this file calls are emitted as weak
// default-visibility symbols, and so exported beside ardo5_factory. With OWN_INLINE_EXPORT an
// inline function of the module's own is exported the same way.
#include <dlfcn.h>

#include <QByteArray>
#include <QString>

#include <patcheditor/IGenericEditorPluginInterface.h>
#include <patcheditor/ModuleExport.h>

#ifdef OWN_INLINE_EXPORT
namespace module {
// The module's own inline function: exported as a weak symbol, as Qt's are.
inline const char* innerModulePath()
{
    return PATCHEDITOR_INNER_MODULE;
}
} // namespace module
#define INNER_MODULE_PATH module::innerModulePath()
#else
#define INNER_MODULE_PATH PATCHEDITOR_INNER_MODULE
#endif

extern "C" PATCHEDITOR_MODULE_EXPORT IGenericEditorPluginInterface* ardo5_factory()
{
    // The path goes through QString and QByteArray for their inline functions.
    static void* const inner = dlopen(
        QString::fromUtf8(INNER_MODULE_PATH).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    const auto factory =
        inner ? reinterpret_cast<Ardo5Factory>(dlsym(inner, "ardo5_factory")) : nullptr;
    return factory ? factory() : nullptr;
}
