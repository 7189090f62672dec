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
    static QPointer<QCoreApplication> first;
    static QPointer<QCoreApplication> plainUnder;
    QCoreApplication* application = QCoreApplication::instance();
    if (!first && !plainUnder)
        first = application;
    if (window && application && application != first && application != plainUnder) {
        plainUnder = application;
        QAccessible::installFactory(plainTabBar);
    }
    return window;
}

} // namespace

BROKEN_FACTORY(slot::CreateEditorWindow, plainUnderLaterApplications)
