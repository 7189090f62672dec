/*
 * Makes page content for the module, puts it into the pages and remembers what it made.
 * CreateComponent makes a widget for a class identifier, and EmbedComponent gives a widget to its
 * page. `made_` follows the created widgets through weak pointers, so the destructor can delete
 * those without a parent and showsContentIn() can look for a visible one. Exceptions thrown while
 * making content become E_FAIL, with the reason kept for failure().
 */
#include "patchhost/ComponentHost.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include <QStringList>

#include <patcheditor/EditorKinds.h>
#include <patcheditor/ObjectNames.h>

#include "patchhost/DemoPatchData.h"
#include "patchhost/Diagnostics.h"
#include "patchhost/HostCatalogue.h"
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
// findPageClass() uses a position in editorKinds as an index here, so a shorter table would be
// read past its end. Only the sizes are compared; the order has to be kept by hand.
static_assert(std::size(pageClasses) == editorKindCount, "a page class for every editor kind");

const PageClass* findPageClass(const Guid& classId)
{
    auto found =
        std::find_if(std::begin(editorKinds), std::end(editorKinds),
                     [&](const EditorKindInfo& kind) { return kind.pageClassId == classId; });
    return found == std::end(editorKinds) ? nullptr : &pageClasses[found - std::begin(editorKinds)];
}

// The page a placeholder stands for, in words. Placeholders named by the window's convention
// ("page" and the page number) give the page number and the kinds that open it; others their
// object name.
QString placeDescription(const QWidget* placeholder, const HostCatalogue* catalogue)
{
    const QString name = placeholder->objectName();
    const QLatin1String prefix(pagePlaceholderPrefix);
    bool isNumber = false;
    // With the prefix "page", "page12" gives 12, while "pageX" and "page-3" fall through to the
    // quoted object name.
    const int page = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&isNumber) : -1;
    if (!isNumber || page < 0)
        return name.isEmpty() ? QStringLiteral("an unnamed page")
                              : QStringLiteral("the page \"%1\"").arg(name);
    QStringList kinds;
    if (catalogue) {
        for (const EditorEntry& entry : catalogue->entries()) {
            if (entry.pageNumber == page)
                kinds << QStringLiteral("kind %1, %2").arg(entry.kind).arg(entry.name());
        }
    }
    return kinds.isEmpty()
               ? QStringLiteral("page %1").arg(page)
               : QStringLiteral("page %1 (%2)").arg(page).arg(kinds.join(QStringLiteral("; ")));
}

} // namespace

ComponentHost::ComponentHost(const HostCatalogue* catalogue, ContentMaker make)
    : catalogue_(catalogue), make_(make)
{
}

ComponentHost::~ComponentHost()
{
    for (const QPointer<QWidget>& widget : made_) {
        // A widget deleted elsewhere reads as null here, and one with a parent is deleted by that
        // parent.
        if (widget && !widget->parent())
            delete widget.data();
    }
}

QWidget* ComponentHost::makeContent(const Guid& classId)
{
    if (const PageClass* page = findPageClass(classId))
        return page->make(page->content());
    return makeStandInPage(QString::fromStdString(classId.toString()));
}

HRESULT ComponentHost::EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                                      bool visible)
{
    if (!widget || !page)
        return E_POINTER;
    // setParent() hides the widget and resets its position, so the move and the visibility have to
    // come after it.
    widget->setParent(page);
    widget->move(position);
    widget->setVisible(visible);
    // The module calls in here: nothing may be thrown back into it.
    try {
        showStandInPlace(widget, placeDescription(page, catalogue_));
    } catch (...) {
    }
    qCInfo(hostCalls).noquote() << "EmbedComponent" << widget->objectName() << "into"
                                << page->objectName();
    return S_OK;
}

HRESULT ComponentHost::CreateComponent(const Guid* classId, int, QWidget** widget, void*, void*)
{
    if (!classId || !widget)
        return E_POINTER;
    // The caller is the module: nothing may be thrown back into it.
    QWidget* content = nullptr;
    try {
        made_.erase(std::remove_if(made_.begin(), made_.end(),
                                   [](const QPointer<QWidget>& made) { return made.isNull(); }),
                    made_.end());
        // Room is made first, so that storing the new widget needs no reallocation that could
        // throw and leave it without an owner.
        made_.reserve(made_.size() + 1);
        content = make_(*classId);
        if (!content) {
            noteFailure(*classId, "no widget was made");
            return E_FAIL;
        }
        made_.emplace_back(content);
    } catch (const std::exception& error) {
        noteFailure(*classId, error.what());
    } catch (...) {
        noteFailure(*classId, "an exception that is not a std::exception");
    }
    // Reached with null when the maker threw; the caller's `*widget` is then left untouched.
    if (!content)
        return E_FAIL;
    *widget = content;
    // A log line that cannot be built must not turn a finished creation into a failure.
    try {
        qCInfo(hostCalls).noquote()
            << "CreateComponent" << classId->toString().c_str() << "->" << content->objectName();
    } catch (...) {
    }
    return S_OK;
}

void ComponentHost::noteFailure(const Guid& classId, const char* why) noexcept
{
    // Counted outside the try, so the failure shows even if its text cannot be built.
    ++failureCount_;
    try {
        failure_ = QStringLiteral("page class %1: %2")
                       .arg(QString::fromStdString(classId.toString()), QString::fromUtf8(why));
        qCInfo(hostCalls).noquote() << "CreateComponent -> E_FAIL," << failure_;
    } catch (...) {
    }
}

bool ComponentHost::showsContentIn(const QWidget* window) const
{
    // isVisible() also needs the ancestors to be shown, so content on a page hidden behind the
    // current one does not count.
    return std::any_of(made_.begin(), made_.end(), [window](const QPointer<QWidget>& widget) {
        return widget && widget->isVisible() && window->isAncestorOf(widget);
    });
}
