/*
 * Turns a RunSummary into JSON and JUnit XML text and hands each to writeWholeFile. The counts are
 * worked out from the list of checks at each call, so a report made in the middle of a run agrees
 * with the checks it lists. A module that did not load or a run that ended early shows as extra
 * fields in the JSON and as one additional test case in the XML. Names and messages go through
 * jsonString or xmlText, which keep the surrounding syntax whole.
 */
#include "patchvalidate/Reports.h"

#include <patcheditor/Version.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

#include "patchvalidate/ReportFile.h"

namespace {

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

// Serves attribute values as well as element text, hence the escaped quotes. Control characters
// other than newline and tab are dropped: XML 1.0 cannot hold most of them even as a reference,
// and a single one would make a parser refuse the whole report.
std::string xmlText(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (c >= 0x20 || c == '\n' || c == '\t')
                out += char(c);
        }
    }
    return out;
}

// The first line of a failure's message, which CI systems show as its summary.
std::string firstLine(const std::string& text)
{
    // Without a newline find gives npos, and substr then takes the whole text.
    return text.substr(0, text.find('\n'));
}

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

} // namespace

int RunSummary::count(Outcome outcome) const
{
    return int(std::count_if(checks.begin(), checks.end(),
                             [outcome](const CheckResult& c) { return c.outcome == outcome; }));
}

int RunSummary::bad() const
{
    return int(
        std::count_if(checks.begin(), checks.end(), [](const CheckResult& c) { return c.bad(); }));
}

// Two passes, so that a failure wins over an earlier crash: for passed, crashed, failed it gives
// the third. The pointer leads into checks and does not survive an addition to that vector.
const CheckResult* RunSummary::firstCause() const
{
    for (const CheckResult& check : checks) {
        if (check.outcome == Outcome::Failed)
            return &check;
    }
    for (const CheckResult& check : checks) {
        if (check.bad())
            return &check;
    }
    return nullptr;
}

std::string jsonReport(const RunSummary& run)
{
    std::ostringstream out;
    out << "{\n  \"validator\": " << jsonString("patchvalidate " PATCHEDITOR_VERSION_STRING)
        << ",\n  \"module\": " << jsonString(run.module)
        << ",\n  \"strictness\": " << run.strictness << ",\n  \"seed\": " << run.seed
        << ",\n  \"loaded\": " << (run.loadError.empty() ? "true" : "false");
    if (!run.loadError.empty())
        out << ",\n  \"load_error\": " << jsonString(run.loadError);
    out << ",\n  \"complete\": " << (run.complete ? "true" : "false");
    if (!run.complete)
        out << ",\n  \"ended_early\": "
            << jsonString(run.endedEarly.empty() ? "the run had not finished" : run.endedEarly);
    if (const CheckResult* first = run.firstCause())
        out << ",\n  \"first_cause\": {\"name\": " << jsonString(first->name)
            << ", \"result\": " << jsonString(outcomeName(first->outcome))
            << ", \"message\": " << jsonString(firstLine(first->message)) << "}";
    out << ",\n  \"passed\": " << run.count(Outcome::Passed)
        << ",\n  \"failed\": " << run.count(Outcome::Failed)
        << ",\n  \"crashed\": " << run.count(Outcome::Crashed)
        << ",\n  \"timed_out\": " << run.count(Outcome::TimedOut)
        << ",\n  \"skipped\": " << run.count(Outcome::Skipped) << ",\n  \"tests\": [";
    // The comma goes before every entry but the first, so an empty list is still valid JSON.
    for (std::size_t i = 0; i < run.checks.size(); ++i) {
        const CheckResult& c = run.checks[i];
        out << (i ? "," : "") << "\n    {\"name\": " << jsonString(c.name)
            << ", \"group\": " << jsonString(c.group) << ", \"level\": " << c.level
            << ", \"result\": " << jsonString(outcomeName(c.outcome))
            << ", \"seconds\": " << seconds(c.seconds) << ", \"seed\": " << c.seed
            << ", \"message\": " << jsonString(c.message) << "}";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

std::string junitReport(const RunSummary& run)
{
    std::ostringstream out;
    // The sum of the checks' own times, not the time the run took from start to end.
    double total = 0;
    for (const CheckResult& c : run.checks)
        total += c.seconds;
    // A run that could not load the module, or ended early, says so as one more error.
    const std::string notRun =
        !run.loadError.empty() ? "cannot load the module: " + run.loadError
        : !run.complete ? (run.endedEarly.empty() ? "the run had not finished" : run.endedEarly)
                        : "";
    // The additional case has to be in the totals too. With 10 checks, of which 2 crashed and 1
    // timed out, a run that ended early gives 11 tests and 4 errors.
    const std::size_t cases = run.checks.size() + (notRun.empty() ? 0 : 1);
    const int errors =
        run.count(Outcome::Crashed) + run.count(Outcome::TimedOut) + (notRun.empty() ? 0 : 1);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites name=\"patchvalidate\" tests=\"" << cases << "\" failures=\""
        << run.count(Outcome::Failed) << "\" errors=\"" << errors << "\" time=\"" << seconds(total)
        << "\">\n"
        << "  <testsuite name=\"" << xmlText(run.module) << "\" tests=\"" << cases
        << "\" failures=\"" << run.count(Outcome::Failed) << "\" errors=\"" << errors
        << "\" skipped=\"" << run.count(Outcome::Skipped) << "\" time=\"" << seconds(total)
        << "\">\n"
        << "    <properties><property name=\"validator\" value=\"patchvalidate "
        << PATCHEDITOR_VERSION_STRING << "\"/><property name=\"seed\" value=\"" << run.seed
        << "\"/><property name=\"strictness\" value=\"" << run.strictness << "\"/></properties>\n";
    for (const CheckResult& c : run.checks) {
        out << "    <testcase classname=\"" << xmlText(c.group) << "\" name=\"" << xmlText(c.name)
            << "\" time=\"" << seconds(c.seconds) << "\"";
        // A passed check's message is left out here; the JSON report keeps it.
        if (c.outcome == Outcome::Passed) {
            out << "/>\n";
            continue;
        }
        // Matches the counts above: Failed is a failure, Skipped is skipped, and what remains,
        // Crashed and TimedOut, is an error.
        const char* element = c.outcome == Outcome::Failed    ? "failure"
                              : c.outcome == Outcome::Skipped ? "skipped"
                                                              : "error";
        // The attribute is never empty: without a message it holds the outcome's name. The
        // element's body holds the full message.
        const std::string summary =
            c.message.empty() ? outcomeName(c.outcome) : firstLine(c.message);
        out << ">\n      <" << element << " message=\"" << xmlText(summary) << "\">"
            << xmlText(c.message) << "</" << element << ">\n    </testcase>\n";
    }
    if (!notRun.empty())
        out << "    <testcase classname=\"patchvalidate\" name=\"run\" time=\"0.000\">\n"
            << "      <error message=\"" << xmlText(notRun) << "\">" << xmlText(notRun)
            << "</error>\n    </testcase>\n";
    out << "  </testsuite>\n</testsuites>\n";
    return out.str();
}

std::string writeReports(const RunSummary& run, const std::string& jsonFile,
                         const std::string& junitFile)
{
    std::string errors;
    // A report without a file name is not even built. An error on the first file does not keep the
    // second from being written.
    for (const auto& [path, text] :
         {std::pair<std::string, std::string>{jsonFile, jsonFile.empty() ? "" : jsonReport(run)},
          {junitFile, junitFile.empty() ? "" : junitReport(run)}}) {
        if (path.empty())
            continue;
        const std::string error = writeWholeFile(path, text);
        if (!error.empty())
            errors += "cannot write " + path + ": " + error + "\n";
    }
    return errors;
}
