#include "patchhost/ComponentHost.h"

#include <algorithm>
#include <iterator>

#include <patcheditor/EditorKinds.h>

#include "patchhost/DemoPatchData.h"
#include "patchhost/Diagnostics.h"
#include "patchhost/PageWidgets.h"

namespace {

struct PageClass {
    PageContent (*content)();
    QWidget* (*make)(const PageContent&);
};

// What the demo host makes for each of the patch editor's page classes, in the order of its
// editor kinds.
const PageClass pageClasses[] = {
    {inputPatchContent, makeTablePage},  {outputPatchContent, makeTablePage},
    {inputInsertContent, makeTablePage}, {outputInsertContent, makeTablePage},
    {directOutContent, makeTablePage},   {patchListContent, makeListPage},
};
static_assert(std::size(pageClasses) == editorKindCount, "a page class for every editor kind");

const PageClass* findPageClass(const Guid& classId)
{
    auto found =
        std::find_if(std::begin(editorKinds), std::end(editorKinds),
                     [&](const EditorKindInfo& kind) { return kind.pageClassId == classId; });
    return found == std::end(editorKinds) ? nullptr : &pageClasses[found - std::begin(editorKinds)];
}

} // namespace

ComponentHost::~ComponentHost()
{
    for (const QPointer<QWidget>& widget : made_) {
        if (widget && !widget->parent())
            delete widget.data();
    }
}

HRESULT ComponentHost::EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                                      bool visible)
{
    if (!widget || !page)
        return E_POINTER;
    widget->setParent(page);
    widget->move(position);
    widget->setVisible(visible);
    qCInfo(hostCalls).noquote() << "EmbedComponent" << widget->objectName() << "into"
                                << page->objectName();
    return S_OK;
}

HRESULT ComponentHost::CreateComponent(const Guid* classId, int, QWidget** widget, void*, void*)
{
    if (!classId || !widget)
        return E_POINTER;
    const PageClass* page = findPageClass(*classId);
    if (!page) {
        qCInfo(hostCalls).noquote()
            << "CreateComponent" << classId->toString().c_str() << "-> E_FAIL";
        return E_FAIL;
    }
    // The caller is the module: nothing may be thrown back into it.
    try {
        made_.erase(std::remove_if(made_.begin(), made_.end(),
                                   [](const QPointer<QWidget>& made) { return made.isNull(); }),
                    made_.end());
        QWidget* content = page->make(page->content());
        made_.emplace_back(content);
        *widget = content;
    } catch (...) {
        return E_FAIL;
    }
    qCInfo(hostCalls).noquote() << "CreateComponent" << classId->toString().c_str() << "->"
                                << (*widget)->objectName();
    return S_OK;
}

bool ComponentHost::showsContentIn(const QWidget* window) const
{
    return std::any_of(made_.begin(), made_.end(), [window](const QPointer<QWidget>& widget) {
        return widget && widget->isVisible() && window->isAncestorOf(widget);
    });
}
