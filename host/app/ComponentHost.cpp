/*
 * Plays the component host for the add-on: it creates page contents by class id and places them
 * into the pages the module names. CreateComponent looks the id up in a fixed table, builds the
 * widget without a parent and remembers it in made_; EmbedComponent then gives it a parent, which
 * from there on owns it. The guarded pointers in made_ let the destructor delete what was never
 * embedded and let showsContentIn tell whether a window really shows a page.
 */
#include "ComponentHost.h"

#include <algorithm>
#include <iterator>

#include "DemoPatchData.h"
#include "Diagnostics.h"
#include "PageWidgets.h"

namespace {

struct PageClass {
    // A row pairs the data of a page with the function that builds its widget, so five rows can
    // share makeTablePage and differ only in content.
    Guid classId;
    PageContent (*content)();
    QWidget* (*make)(const PageContent&);
};

// The patch editor's page classes, in the order of its editor kinds.
const PageClass pageClasses[] = {
    {Guid(0x9685401C, 0x26EC, 0x4E11, 0x9E, 0x8C, 0x89, 0x92, 0xB2, 0x98, 0x98, 0x4F),
     inputPatchContent, makeTablePage},
    {Guid(0xB64E22E7, 0x5004, 0x4657, 0xB3, 0x93, 0x2A, 0x82, 0x4D, 0x1B, 0x36, 0xE4),
     outputPatchContent, makeTablePage},
    {Guid(0x3F5455D4, 0x9D40, 0x4322, 0xBA, 0x87, 0xF8, 0xA5, 0x9D, 0xD2, 0x5B, 0x03),
     inputInsertContent, makeTablePage},
    {Guid(0xFBAA4A47, 0x502F, 0x4D8D, 0x91, 0x9F, 0x36, 0x9E, 0x1B, 0x12, 0xD8, 0x50),
     outputInsertContent, makeTablePage},
    {Guid(0x5ECEF38A, 0x3EAD, 0x4567, 0xB9, 0x6E, 0xD9, 0xC1, 0xC6, 0x52, 0x63, 0x5F),
     directOutContent, makeTablePage},
    {Guid(0x27CE54AF, 0x193B, 0x40FD, 0xBD, 0xE0, 0xEC, 0x7B, 0x14, 0x9F, 0x59, 0x06),
     patchListContent, makeListPage},
};

const PageClass* findPageClass(const Guid& classId)
{
    auto found = std::find_if(std::begin(pageClasses), std::end(pageClasses),
                              [&](const PageClass& page) { return page.classId == classId; });
    return found == std::end(pageClasses) ? nullptr : found;
}

} // namespace

ComponentHost::~ComponentHost()
{
    // A widget with a parent is deleted by that parent, and one already deleted reads as null;
    // only those still without a parent are left to delete here.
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
    // The order matters: setParent hides the widget, so its visibility has to be set afterwards.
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
        // Drops the entries of widgets deleted since the last call, so the list does not grow as
        // windows come and go.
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

// isVisible is true only when the ancestors are shown too, so content on a hidden page does not
// count. The window must not be null.
bool ComponentHost::showsContentIn(const QWidget* window) const
{
    return std::any_of(made_.begin(), made_.end(), [window](const QPointer<QWidget>& widget) {
        return widget && widget->isVisible() && window->isAncestorOf(widget);
    });
}
