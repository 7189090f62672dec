// Breaks, a little: a window given private data makes the restored page's content once the loop
// turns, as it should, and then a turn later makes it again in place of the first.
#include <QTimer>
#include <QVariant>

#include "ExtensionsPatch.h"
#include "KeptHost.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

class RemakingRestore final : public ExtensionsPatch {
public:
    using ExtensionsPatch::ExtensionsPatch;

    HRESULT SetPrivateData(const QVariant* in) override
    {
        const HRESULT result = inner->SetPrivateData(in);
        QWidget* const made = window;
        QTimer::singleShot(0, made, [made] {
            QTimer::singleShot(0, made, [made] {
                auto* tabBar = made->findChild<CVelmoraTabWidget*>(QLatin1String(tabBarObjectName));
                const int page = tabBar ? tabBar->tabId() : -1;
                const QString name = QLatin1String(pagePlaceholderPrefix) + QString::number(page);
                QWidget* placeholder = made->findChild<QWidget*>(name);
                QWidget* first =
                    placeholder
                        ? placeholder->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                        : nullptr;
                if (!first)
                    return;
                delete first;
                makePageContent(made, page);
            });
        });
        return result;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return patchedAddOn(
        {{slot::Initialize, reinterpret_cast<void*>(initializeKeepingHost)},
         {slot::GetEditorExtensions, reinterpret_cast<void*>(patchedExtensions<RemakingRestore>)}});
}
