// libFuzzer target: each input is a host's session with the add-on (see SessionStep.h; the bytes
// convert to the text language with `patchvalidate --print-fuzz-input FILE`). The session checks
// the contract after every step, this target our window's insides too, and any breach aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "fuzz/InternalInvariants.h"
#include "hostkit/DispatcherProbe.h"
#include "session/FuzzInput.h"
#include "session/HostSession.h"
#include "session/SessionText.h"
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

// Enough for every path; longer sessions only slow the search down.
constexpr std::size_t maxSteps = 200;

DispatcherProbe* dispatcher = nullptr;

// Prints the session up to the step that broke (the first `done` steps) and aborts.
[[noreturn]] void broken(const Session& session, std::size_t done, const std::string& what)
{
    std::fprintf(
        stderr, "session broken after step %zu: %s\n%s", done, what.c_str(),
        printSession(Session(session.begin(), session.begin() + std::ptrdiff_t(done))).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fuzzer's own arguments are not the toolkit's.
    static int argc = 1;
    static char name[] = "patcheditor_fuzzer";
    static char* argv[] = {name, nullptr};
    // Both live until the process ends: tearing the toolkit down in exit handlers, after the test
    // pointing device's owner is gone, crashes inside the toolkit.
    new QApplication(argc, argv);
    dispatcher = new DispatcherProbe;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Session steps = decodeFuzzInput(data, size, maxSteps);
    HostSession session(ardo5_factory(), *dispatcher);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string breach = session.step(steps[i]);
        if (!breach.empty())
            broken(steps, i + 1, breach);
        checkInternalInvariants(session.openWindows());
    }
    const std::string breach = session.finish();
    if (!breach.empty())
        broken(steps, steps.size(), breach);
    return 0;
}
