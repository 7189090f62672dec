/*
 * Runs one test and carries its result from a child process to the runner as lines of text.
 * runTestHere() turns whatever the test throws into a result. In a child, reportToRunner() must
 * come first; then reportPlace() and reportResult() write tab-separated lines, which parseReport()
 * reads back in the parent. Escaping keeps each record on one line.
 */
#include "TestProcess.h"

#include <unistd.h>

#include <chrono>
#include <sstream>

#include "ValidationTest.h"
#include "hostkit/HostBehaviour.h"

namespace {

// A message of several lines must stay one record, so newlines become \n. Backslashes are doubled
// to keep a literal \n in the text distinct from an escaped newline.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Undoes escape(). A lone backslash at the very end is kept as it is.
std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool reportingToRunner = false;

void writeReport(const std::string& line)
{
    // Descriptor 3 is the runner's only in a child; in-process runs report nothing there.
    if (!reportingToRunner)
        return;
    const std::string text = line + '\n';
    // After a failed write nothing more is sent, and the test itself carries on.
    if (write(3, text.data(), text.size()) < 0)
        reportingToRunner = false;
}

} // namespace

// Hashes the name with 64-bit FNV-1a, which gives the same value in every process, so parent and
// child agree on it; std::hash does not promise that.
std::uint64_t testSeed(std::uint64_t runSeed, const std::string& name)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    return runSeed ^ hash;
}

TestResult runTestHere(const ValidationTest& test, ModuleUnderTest& module,
                       DispatcherProbe& dispatcher, int strictness, std::uint64_t seed,
                       const std::string& replayFile)
{
    TestResult result{test.name, test.group, "passed", 0, {}};
    const std::uint64_t ownSeed = testSeed(seed, test.name);
    TestContext context{module,        dispatcher,  strictness, ownSeed, std::mt19937_64(ownSeed),
                        std::string(), reportPlace, replayFile};
    const auto start = std::chrono::steady_clock::now();
    try {
        test.run(context);
        result.message = context.note;
    } catch (const CheckFailed& failure) {
        // The specific handlers must stay above the one for std::exception, which would otherwise
        // catch any type derived from it first.
        result.result = "failed";
        result.message = failure.what();
    } catch (const CheckSkipped& skip) {
        result.result = "skipped";
        result.message = skip.what();
    } catch (const HostException&) {
        result.result = "failed";
        result.message = "the host's exception came back out of the module";
    } catch (const std::exception& e) {
        result.result = "failed";
        result.message = std::string("an exception left the module: ") + e.what();
    } catch (...) {
        result.result = "failed";
        result.message = "an exception left the module";
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

void reportToRunner()
{
    reportingToRunner = true;
}

void reportPlace(const std::string& where)
{
    writeReport("at\t" + escape(where));
}

void reportResult(const TestResult& result)
{
    // The outcome is written unescaped, as it is one of a few fixed words without tabs.
    writeReport("result\t" + result.result + "\t" + escape(result.message));
}

// Later lines replace earlier ones, so the last place wins. Without a result line the result stays
// untouched.
bool parseReport(const std::string& report, TestResult& result, std::string& lastPlace)
{
    std::istringstream lines(report);
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("at\t", 0) == 0) {
            lastPlace = unescape(line.substr(3));
        } else if (line.rfind("result\t", 0) == 0) {
            // The search starts after the seven characters of "result\t". In "result\tfailed\tx"
            // the tab is at 13, so six characters, "failed", are the outcome. Tabs within the
            // message do no harm, as only this first one splits.
            const std::size_t tab = line.find('\t', 7);
            result.result = line.substr(7, tab - 7);
            result.message = tab == std::string::npos ? "" : unescape(line.substr(tab + 1));
            found = true;
        }
    }
    return found;
}
