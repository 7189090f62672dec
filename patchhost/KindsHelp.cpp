/*
 * Builds the help section by loading the module, starting an add-on session on its factory and
 * listing the session's catalogue. A failure at either step becomes text under the same heading,
 * so the caller gets something to print in each case.
 */
#include "patchhost/KindsHelp.h"

#include <QStringList>

#include "patchhost/AddOnSession.h"
#include "patchhost/ModuleCall.h"
#include "patchhost/ModuleLoader.h"

QString editorKindsHelp(const QString& modulePath)
{
    const QString heading =
        QStringLiteral("Editor kinds (KIND), from the catalogue of the module %1:").arg(modulePath);
    const QString unknown =
        QStringLiteral("  none known: the kinds come from the module, which cannot serve:\n  %1");
    ModuleLoader module;
    if (!inModuleCall(moduleLoadingCall, [&] { return module.load(modulePath); }))
        return heading + QLatin1Char('\n') + unknown.arg(module.error());
    // Declared after the module, so it is destroyed first, while the module object still exists.
    AddOnSession session;
    if (!session.start(module.factory()))
        return heading + QLatin1Char('\n') + unknown.arg(QStringLiteral("it made no add-on"));
    QStringList lines{heading};
    for (const EditorEntry& entry : session.catalogue().entries())
        lines << QStringLiteral("  %1  %2 (page %3)")
                     .arg(entry.kind)
                     .arg(entry.name())
                     .arg(entry.pageNumber);
    // Only the heading is there, so the catalogue had no entries.
    if (lines.size() == 1)
        lines << QStringLiteral("  none: the module offers no editor kind");
    return lines.join(QLatin1Char('\n'));
}
