// libFuzzer target: each input is a host's session with the add-on (HostSession), its first byte
// choosing how the component host answers, the rest a script of operations. The session checks
// its invariants after every operation and closes everything at the end.
#include <cstddef>
#include <cstdint>

#include <QApplication>

#include "DispatcherProbe.h"
#include "HostScript.h"
#include "HostSession.h"

namespace {

// Enough for every path; longer scripts only slow the search down.
constexpr int maxSteps = 200;

DispatcherProbe* dispatcher = nullptr;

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
    HostScript script(data, size);
    HostSession session(*dispatcher, script.byte());
    for (int step = 0; step < maxSteps && !script.done(); ++step) {
        session.step(script);
        session.checkInvariants();
    }
    return 0;
}
