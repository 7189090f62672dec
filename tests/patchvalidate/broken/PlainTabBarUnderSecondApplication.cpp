// Breaks: under any application after the first, its windows' tab bar reads through QAccessible as
// a plain widget, as it does when the interfaces that present it were installed once per process
// and went with the first application.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "TablePatch.h"

namespace {

QAccessibleInterface* plainTabBar(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && className == QLatin1String("CVelmoraTabWidget")
               ? new QAccessibleWidget(widget, QAccessible::Client)
               : nullptr;
}

// Installed once the window, and so its tab bar, is made: the toolkit asks the factory installed
// last first, so this one stands before the tab bar library's.
QWidget* plainUnderLaterApplications(IGenericEditorPluginInterface* self, std::int32_t kind,
                                     HRESULT* out)
{
    using Open = QWidget* (*)(IGenericEditorPluginInterface*, std::int32_t, HRESULT*);
    QWidget* window = original<Open>(slot::CreateEditorWindow)(self, kind, out);
    // Null once its application has gone, so that a later one differs even at the same address.
    static QPointer<QCoreApplication> latest;
    static bool seenOne = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (window && application && application != latest) {
        if (seenOne)
            QAccessible::installFactory(plainTabBar);
        seenOne = true;
        latest = application;
    }
    return window;
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, plainUnderLaterApplications)
