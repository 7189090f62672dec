#pragma once

#include <cstdint>

#include "tabcommon/CTabDialog.h"
#include <patcheditor/IEditorExtensions.h>

class IComponentHost;
class IGenericEditorPluginInterface;
class IHostFrame;

namespace NSTabCommon {

// A tab dialog that is an editor window: the IEditorExtensions part that the host uses to save and
// restore the current tab (the private data: the tab's number), attach its frame and reach the
// add-on. Neither the frame nor the add-on is reference-counted. A module's window derives from it,
// adds its pages in its constructor and declares Q_OBJECT and Q_INTERFACES(IEditorExtensions), so
// that qobject_cast finds it and its interface:
//
//   class MyWindow : public NSTabCommon::EditorTabWindow {
//       Q_OBJECT
//       Q_INTERFACES(IEditorExtensions)
//   public:
//       MyWindow(IGenericEditorPluginInterface* addOn, IComponentHost* host)
//           : EditorTabWindow(addOn, host, 2, "My Editor")
//       {
//           addPage(firstPageClass, QStringLiteral("FIRST"));
//           addPage(secondPageClass, QStringLiteral("SECOND"));
//       }
//   };
//
// It declares no meta-object of its own: the derived window's meta-object stands on CTabDialog's.
class EditorTabWindow : public CTabDialog, public IEditorExtensions {
public:
    // [any thread] The frame attached through SetHostFrame, or null.
    virtual IHostFrame* hostFrame();
    // Whether `candidate` is the add-on that made this window. Any thread.
    bool madeBy(const IGenericEditorPluginInterface* candidate) const { return addOn == candidate; }

    // Every operation is a way in from the host: nothing escapes it, whether thrown by the window
    // or by the host's own slots and frame that it reaches.
    HRESULT GetPrivateData(QVariant* out) noexcept override;
    HRESULT SetPrivateData(const QVariant* in) noexcept override;
    HRESULT SetHostFrame(IHostFrame* frame) noexcept override;
    HRESULT GetAddOn(void** out) noexcept override;

protected:
    // A window of `pageCount` pages for `addOn`, its contents made by `hostServices`, named and
    // captioned `name`, in `colours`. The derived window adds its pages next. Throws
    // std::bad_alloc when a part cannot be made.
    EditorTabWindow(IGenericEditorPluginInterface* addOn, IComponentHost* hostServices,
                    std::uint8_t pageCount, const char* name, QWidget* parent,
                    Qt::WindowFlags flags, const InitialColours& colours);
    ~EditorTabWindow() override;

private:
    IHostFrame* attachedFrame = nullptr;
    IGenericEditorPluginInterface* const addOn;
};

} // namespace NSTabCommon
