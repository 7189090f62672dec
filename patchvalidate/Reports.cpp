/*
 * Writes a finished run to a file as JSON or as JUnit XML. Both writers read the same RunSummary
 * and pass its free text through an escaping helper for their format. They sort outcomes
 * differently: JSON has a single failed count taken from bad(), while JUnit splits failures from
 * errors, with crashes and timeouts as errors. Each gives back the state of its stream as success
 * or failure.
 */
#include "patchvalidate/Reports.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// The result includes the surrounding quotes. Bytes from 0x80 up pass through unchanged, so UTF-8
// text survives.
std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    // Unsigned, because a plain char may be negative for UTF-8 bytes, which would then pass the
    // test for control characters below.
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

// Serves both element text and attributes in double quotes, which is why the double quote is
// escaped and the single one is not.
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
            // XML 1.0 has no way to write most control characters, not even as references, so they
            // are dropped; one left in would make the whole report unreadable to a parser.
            if (c >= 0x20 || c == '\n' || c == '\t')
                out += char(c);
        }
    }
    return out;
}

// The first line of a failure's message, which CI systems show as its summary.
std::string firstLine(const std::string& text)
{
    // Without a newline, find gives npos and substr returns the whole text.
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
    return int(std::count_if(tests.begin(), tests.end(),
                             [outcome](const CheckResult& t) { return t.outcome == outcome; }));
}

int RunSummary::bad() const
{
    return int(
        std::count_if(tests.begin(), tests.end(), [](const CheckResult& t) { return t.bad(); }));
}

bool writeJsonReport(const RunSummary& run, const std::string& path)
{
    std::ofstream out(path);
    out << "{\n  \"module\": " << jsonString(run.module)
        << ",\n  \"strictness\": " << run.strictness << ",\n  \"seed\": " << run.seed
        << ",\n  \"passed\": " << run.count(Outcome::Passed) << ",\n  \"failed\": " << run.bad()
        << ",\n  \"tests\": [";
    for (std::size_t i = 0; i < run.tests.size(); ++i) {
        const CheckResult& t = run.tests[i];
        // The comma goes before every entry but the first, so the list never ends in one, which
        // JSON forbids.
        out << (i ? "," : "") << "\n    {\"name\": " << jsonString(t.name)
            << ", \"group\": " << jsonString(t.group)
            << ", \"result\": " << jsonString(outcomeName(t.outcome))
            << ", \"seconds\": " << seconds(t.seconds) << ", \"seed\": " << t.seed
            << ", \"message\": " << jsonString(t.message) << "}";
    }
    out << "\n  ]\n}\n";
    // A stream that failed to open ignores all writes and stays failed, so this one test covers
    // the opening too.
    return bool(out);
}

bool writeJUnitReport(const RunSummary& run, const std::string& path)
{
    std::ofstream out(path);
    // The sum of the single test times, not the time the run took from start to end.
    double total = 0;
    for (const CheckResult& t : run.tests)
        total += t.seconds;
    // There is one suite, so the outer element repeats its counts. The tests attribute includes
    // skipped ones.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites name=\"patchvalidate\" tests=\"" << run.tests.size() << "\" failures=\""
        << run.count(Outcome::Failed) << "\" errors=\""
        << run.count(Outcome::Crashed) + run.count(Outcome::TimedOut) << "\" time=\""
        << seconds(total) << "\">\n"
        << "  <testsuite name=\"" << xmlText(run.module) << "\" tests=\"" << run.tests.size()
        << "\" failures=\"" << run.count(Outcome::Failed) << "\" errors=\""
        << run.count(Outcome::Crashed) + run.count(Outcome::TimedOut) << "\" skipped=\""
        << run.count(Outcome::Skipped) << "\" time=\"" << seconds(total) << "\">\n"
        << "    <properties><property name=\"seed\" value=\"" << run.seed
        << "\"/><property name=\"strictness\" value=\"" << run.strictness << "\"/></properties>\n";
    for (const CheckResult& t : run.tests) {
        out << "    <testcase classname=\"" << xmlText(t.group) << "\" name=\"" << xmlText(t.name)
            << "\" time=\"" << seconds(t.seconds) << "\"";
        if (t.outcome == Outcome::Passed) {
            out << "/>\n";
            continue;
        }
        const char* element = t.outcome == Outcome::Failed    ? "failure"
                              : t.outcome == Outcome::Skipped ? "skipped"
                                                              : "error";
        // Only the first line goes into the attribute, since XML parsers turn line breaks there
        // into spaces; the full message follows as element text. An empty message falls back to
        // the outcome's name.
        const std::string summary =
            t.message.empty() ? outcomeName(t.outcome) : firstLine(t.message);
        out << ">\n      <" << element << " message=\"" << xmlText(summary) << "\">"
            << xmlText(t.message) << "</" << element << ">\n    </testcase>\n";
    }
    out << "  </testsuite>\n</testsuites>\n";
    return bool(out);
}
