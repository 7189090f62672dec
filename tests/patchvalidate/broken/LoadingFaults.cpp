// Modules that fail to load, chosen by LOADING_FAULT: 1 no ardo5_factory, 2 a factory that
// returns null, 3 a symbol that nothing defines, 4 a working module that exports another symbol.
#include "TablePatch.h"

#if LOADING_FAULT == 1
extern "C" __attribute__((visibility("default"))) int not_the_factory()
{
    return 0;
}
#elif LOADING_FAULT == 2
extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return nullptr;
}
#elif LOADING_FAULT == 3
extern "C" IGenericEditorPluginInterface* defined_nowhere();
extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return defined_nowhere();
}
#else
extern "C" __attribute__((visibility("default"))) int exported_beside_the_factory()
{
    return 1;
}
extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return innerAddOn();
}
#endif
