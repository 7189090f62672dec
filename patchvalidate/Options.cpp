/*
 * Turns argv into an Options value in one pass from left to right, or into nothing and a one-line
 * reason in `error`. An argument is a switch, an option that takes what follows it, or the module,
 * which may stand before, between or after the options. The lambdas `value` and `integer` write
 * the reason themselves, so a branch that gets null or false from them just returns. Whether a
 * module is needed is decided at the end, once all options are known; file names and the test
 * filter are stored without being looked at.
 */
#include "patchvalidate/Options.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Accepts a decimal number only when it fills the whole text and lies within both limits, which
// are included: "12x" fails because `end` stops at the x, and an empty text because `end` never
// moves. `value` is written even when the answer is false, so it counts only after true.
bool number(const char* text, long long low, long long high, long long& value)
{
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

} // namespace

// The ranges and defaults in this text are written out by hand: the ranges have to agree with the
// calls of `integer` in parseOptions, the defaults with the initial values in Options. The options
// --probe, --run-one and --host-process are parsed but not listed here.
std::string usage()
{
    return "Usage: patchvalidate [options] MODULE\n"
           "       patchvalidate --replay FILE MODULE\n"
           "       patchvalidate --print-fuzz-input FILE\n"
           "       patchvalidate --write-fuzz-input SESSION FILE\n"
           "Checks a module of the editor add-on interface against the contract: each test in its\n"
           "own process with a timeout. Exit status 0 when every test passed, 1 when any failed,\n"
           "crashed or timed out, 2 when the module could not be loaded, 3 for a malformed\n"
           "command line (a filter that selects no test among them), 4 when a session or fuzz\n"
           "input file cannot be read or is malformed, or an output file cannot be written\n"
           "(checked before the run), 130 when interrupted (every process of the run ended).\n"
           "\n"
           "  --strictness N      1 to 10 (default 5): each level adds tests and raises counts\n"
           "  --seed N            seed of every random choice (printed; repeat it to replay a "
           "run)\n"
           "  --repeat N          run the selected tests N times, each time with a new seed drawn\n"
           "                      from the last (the first is --seed); a failing repetition's\n"
           "                      seed is printed, and --seed with it replays that repetition\n"
           "  --randomise         run the tests in an order drawn from the seed\n"
           "  --timeout-ms N      per test (default 30000); an overrun is killed, timed out\n"
           "  --in-process        run everything in this process (for a debugger; a module\n"
           "                      that calls _exit() there decides the exit status)\n"
           "  --test-filter RE    only the tests whose name matches the regular expression\n"
           "                      (Perl-compatible)\n"
           "  --skip-gui-tests    leave out the tests that open windows\n"
           "  --json FILE         write the results as JSON\n"
           "  --junit FILE        write the results as JUnit XML\n"
           "  --list-tests        list the tests with their group and level, then exit\n"
           "  --replay FILE       run the session in FILE, checking after every line\n"
           "  --print-fuzz-input FILE  print a fuzz input (or artifact) as a session\n"
           "  --write-fuzz-input SESSION FILE  write a session's text as a fuzz input\n"
           "  --help              this text\n"
           "  --version           the SDK version this patchvalidate belongs to\n";
}

// An option given twice keeps its last value: "--seed 1 --seed 2" leaves 2. `error` is written
// only on the paths that return nothing.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves `i` past it, so that the loop does not read it again
        // as an option or the module. It is taken whatever it looks like: "--json --seed" stores
        // "--seed" as the file name.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        // Both ways to fail leave a reason in `error`: a missing argument through `value`, a bad
        // number here. "--strictness 11" gives "--strictness needs a level from 1 to 10, not
        // '11'".
        auto integer = [&](const char* what, long long low, long long high, long long& out) {
            const char* text = value(what);
            if (!text)
                return false;
            if (!number(text, low, high, out)) {
                error = arg + " needs " + what + " from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not '" + text + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (arg == "--strictness") {
            if (!integer("a level", 1, 10, n))
                return std::nullopt;
            options.strictness = int(n);
        } else if (arg == "--seed") {
            // number() works in signed long long, so the largest seed is the largest value of that
            // type, and the conversion to an unsigned 64-bit seed loses nothing.
            if (!integer("a number", 0, 0x7FFFFFFFFFFFFFFFLL, n))
                return std::nullopt;
            options.seed = std::uint64_t(n);
            options.seedGiven = true;
        } else if (arg == "--repeat") {
            if (!integer("a count", 1, 100000, n))
                return std::nullopt;
            options.repeat = int(n);
        } else if (arg == "--timeout-ms") {
            // The upper limit is 24 hours in milliseconds. It fits an int, as do those of the
            // level and the count, so the narrowing with int(n) keeps the value.
            if (!integer("milliseconds", 1, 86400000, n))
                return std::nullopt;
            options.timeoutMs = int(n);
        } else if (arg == "--randomise") {
            options.randomise = true;
        } else if (arg == "--in-process") {
            options.inProcess = true;
        } else if (arg == "--skip-gui-tests") {
            options.skipGuiTests = true;
        } else if (arg == "--list-tests") {
            options.listTests = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--write-fuzz-input") {
            // Needs two arguments. The second is asked for only when the first was there, so the
            // reason names what is missing: both files, or just the output file.
            const char* from = value("a session file and an output file");
            const char* to = from ? value("an output file") : nullptr;
            if (!to)
                return std::nullopt;
            options.writeFuzzInputFrom = from;
            options.writeFuzzInputTo = to;
        } else if (arg == "--probe") {
            options.probe = true;
        } else {
            // The options that store their argument as it stands share one branch: the chain picks
            // the member to fill, and null means that `arg` is none of them. A new option of this
            // kind needs only a line here and its member.
            std::string* target = arg == "--test-filter"        ? &options.testFilter
                                  : arg == "--json"             ? &options.jsonFile
                                  : arg == "--junit"            ? &options.junitFile
                                  : arg == "--replay"           ? &options.replayFile
                                  : arg == "--print-fuzz-input" ? &options.printFuzzInput
                                  : arg == "--run-one"          ? &options.runOne
                                  : arg == "--host-process"     ? &options.hostProcess
                                                                : nullptr;
            if (target) {
                const char* text = value("a value");
                if (!text)
                    return std::nullopt;
                *target = text;
            } else if (!arg.empty() && arg[0] == '-') {
                // Reached only after every known option was compared, so any other argument with a
                // leading dash ends here, also a lone "-". A module whose name starts with a dash
                // has to be given with a path, such as "./-x.so".
                error = "unknown option " + arg;
                return std::nullopt;
            } else if (options.module.empty()) {
                options.module = arg;
            } else {
                error = "more than one module given ('" + options.module + "', '" + arg + "')";
                return std::nullopt;
            }
        }
    }
    // These requests do without a module; everything else needs one, --replay included. The test
    // has to wait for the end of the loop because such an option may be the last argument.
    if (!options.help && !options.version && !options.listTests && options.printFuzzInput.empty() &&
        options.writeFuzzInputTo.empty() && options.module.empty()) {
        error = "no module given";
        return std::nullopt;
    }
    return options;
}
