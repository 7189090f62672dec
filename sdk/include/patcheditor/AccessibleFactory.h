#pragma once

#include <QAccessible>
#include <QCoreApplication>

// Installing a QAccessible interface factory, for modules and hosts whose widgets tell assistive
// technology more than a plain widget does. The toolkit forgets its factories when its
// application object goes, so a factory installed once per process is lost under the next
// application object; this installs it once per application object.
namespace accessible_factory {

// [GUI thread] Installs `Factory` unless it is installed under the current application object
// already. Without an application object, or when its clean-up cannot be registered, nothing is
// installed and a later call tries again. Throws nothing.
template <QAccessible::InterfaceFactory Factory> void installForApplication() noexcept
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    try {
        qAddPostRoutine([] { installed = false; });
        QAccessible::installFactory(Factory);
    } catch (...) {
        return;
    }
    installed = true;
}

} // namespace accessible_factory
