// Breaks: when an allocation of its window fails, the window is not made but a block made before
// the failure is left behind, each time, as a module that forgets what it had made would.
#include <memory>
#include <new>
#include <vector>

#include "TablePatch.h"

namespace {

QWidget* leakingOnFailure(IGenericEditorPluginInterface* self, std::int32_t kind, HRESULT* out)
{
    // Kept where nothing frees it: the heap grows with every failure.
    static std::vector<std::unique_ptr<char[]>> leftBehind;
    try {
        std::unique_ptr<char[]> madeBefore(new char[2048]);
        // Parts enough that a sweep that fails every few allocations meets one of them.
        for (int i = 0; i < 8; ++i) {
            const std::unique_ptr<char[]> part(new (std::nothrow) char[64]);
            if (!part) {
                leftBehind.push_back(std::move(madeBefore));
                if (out)
                    *out = E_FAIL;
                return nullptr;
            }
        }
    } catch (...) {
        if (out)
            *out = E_FAIL;
        return nullptr;
    }
    using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    return original<Open>(slot::CreateEditorWindow)(self, kind, out);
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, leakingOnFailure)
