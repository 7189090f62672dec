#include "patchhost/DisplayCheck.h"

#include <dlfcn.h>

namespace {

// The platform plugin Qt will load: -platform, else the first of QT_QPA_PLATFORM's list, without
// the plugin's own options ("xcb:option"). Empty means Qt's default.
QString chosenPlatform(const QString& platformArgument)
{
    QString chosen =
        platformArgument.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platformArgument;
    chosen = chosen.section(QLatin1Char(';'), 0, 0);
    return chosen.section(QLatin1Char(':'), 0, 0);
}

// Connects to the X display `name` with libxcb, which Qt's X11 plugin uses too; loaded at run time
// so that patchhost needs no X11 headers to build. True when libxcb is not there to ask: then the
// toolkit reports the problem itself.
bool xDisplayAnswers(const QByteArray& name)
{
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect && hasError && disconnect) {
        // xcb_connect always returns a connection object, in an error state when it failed.
        void* connection = connect(name.constData(), nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}

} // namespace

QString displayProblem(const QString& platformArgument, const QString& displayArgument)
{
    const QString platform = chosenPlatform(platformArgument);
    if (!platform.isEmpty() && platform != QLatin1String("xcb"))
        return {};
    const QString display =
        displayArgument.isEmpty() ? qEnvironmentVariable("DISPLAY") : displayArgument;
    if (platform.isEmpty() && display.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return {};
        return QStringLiteral("no display (DISPLAY and WAYLAND_DISPLAY are unset)");
    }
    if (display.isEmpty())
        return QStringLiteral("no X display (DISPLAY is unset)");
    if (!xDisplayAnswers(display.toLocal8Bit()))
        return QStringLiteral("the X display %1 does not answer").arg(display);
    return {};
}
