/*
 * Runs one check in the current process and turns its return, or whatever it throws, into a
 * CheckResult. The rest is a line protocol: reportPlace and reportResult write tab-separated
 * lines, and parseReport reads them back from the collected text. Escaping keeps each place or
 * message on a single line.
 */
#include "patchvalidate/CheckProcess.h"

#include <chrono>
#include <sstream>

#include "hostkit/HostBehaviour.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/CheckEnvironment.h"
#include "patchvalidate/ReportChannel.h"

namespace {

// Tabs pass through unchanged, so escaped text has to be the last field of its line.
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

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Pairs are consumed left to right: two backslashes and an n give a backslash and an n,
        // not a newline. A lone backslash at the end is kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::uint64_t checkSeed(std::uint64_t runSeed, const std::string& name)
{
    // 64-bit FNV-1a over the name's bytes: unlike std::hash, it gives the same value with every
    // standard library.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    return runSeed ^ hash;
}

CheckResult runCheckHere(const Check& check, CheckEnvironment& environment, int strictness,
                         std::uint64_t seed, const std::string& replayFile, int timeoutMs)
{
    // The seed and level members keep their default of 0 here.
    CheckResult result{check.name, check.group, Outcome::Passed, 0, {}};
    const std::uint64_t ownSeed = checkSeed(seed, check.name);
    CheckContext context{environment.module(),
                         environment.dispatcher(),
                         strictness,
                         ownSeed,
                         std::mt19937_64(ownSeed),
                         std::string(),
                         reportPlace,
                         replayFile,
                         timeoutMs};
    const auto start = std::chrono::steady_clock::now();
    try {
        check.run(context);
        result.message = context.note;
    } catch (const CheckFailed& failure) {
        result.outcome = Outcome::Failed;
        result.message = failure.what();
    } catch (const CheckSkipped& skip) {
        result.outcome = Outcome::Skipped;
        result.message = skip.what();
    } catch (const HostException&) {
        result.outcome = Outcome::Failed;
        result.message = "the host's exception came back out of the module";
    } catch (const std::exception& e) {
        // CheckFailed and CheckSkipped derive from std::exception too, so this handler must follow
        // theirs.
        result.outcome = Outcome::Failed;
        result.message = std::string("an exception left the module: ") + e.what();
    } catch (...) {
        result.outcome = Outcome::Failed;
        result.message = "an exception left the module";
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Taken after the clock is read, so that comparing and restoring the process state does not
    // count as the check's time.
    const std::vector<std::string> changes = environment.takeChanges();
    if (!changes.empty()) {
        const std::string what = "the process was left changed: " + joinChanges(changes);
        // A pass or skip turns into a failure and loses its note; an earlier failure keeps its
        // message, with the changes added below.
        if (result.outcome == Outcome::Passed || result.outcome == Outcome::Skipped) {
            result.outcome = Outcome::Failed;
            result.message = what;
        } else {
            result.message += "\n" + what;
        }
    }
    return result;
}

void reportPlace(const std::string& where)
{
    reportLine("at\t" + escape(where));
}

void reportResult(const CheckResult& result)
{
    reportLine(std::string("result\t") + outcomeName(result.outcome) + "\t" +
               escape(result.message));
}

bool parseReport(const std::string& report, CheckResult& result, std::string& lastPlace,
                 std::string& crashPlace)
{
    std::istringstream lines(report);
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("at\t", 0) == 0) {
            lastPlace = unescape(line.substr(3));
        } else if (line.rfind("crash\t", 0) == 0) {
            crashPlace = line.substr(6);
        } else if (line.rfind("result\t", 0) == 0) {
            // In "result\tpassed\tnote" the word starts at 7 and the tab is at 13, giving six
            // characters. Without a second tab the word runs to the line's end and the message is
            // empty.
            const std::size_t tab = line.find('\t', 7);
            // A word that names no outcome is no report.
            found = parseOutcome(line.substr(7, tab - 7), result.outcome);
            result.message = tab == std::string::npos ? "" : unescape(line.substr(tab + 1));
        }
    }
    return found;
}
