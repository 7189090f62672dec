/*
 * Turns session text into steps and steps back into text. Parsing cuts each line into words, finds
 * the operation by its first word and lets a LineReader consume the rest in order. A word that
 * does not fit throws a LineError, which parseSessionText catches and turns into the message with
 * the line number. Printing uses the same name tables as parsing, so a change to an operation's
 * operands has to be made in both switches.
 */
#include "session/SessionText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include <patcheditor/EditorKinds.h>

namespace {

struct OpName {
    StepOp op;
    const char* name;
};

// The rows stand in the order of StepOp, because printSessionStep uses the operation's value as
// the row index. parseLine searches by name and would not notice two rows swapped, and the
// assertion below checks only their number.
constexpr OpName opNames[] = {
    {StepOp::Descriptor, "descriptor"},
    {StepOp::Descriptor2, "descriptor2"},
    {StepOp::ReleaseDescriptor, "release-descriptor"},
    {StepOp::Open, "open"},
    {StepOp::Request, "request"},
    {StepOp::Click, "click"},
    {StepOp::Private, "private"},
    {StepOp::Frame, "frame"},
    {StepOp::Close, "close"},
    {StepOp::Delete, "delete"},
    {StepOp::Turn, "turn"},
    {StepOp::AddRef, "addref"},
    {StepOp::Query, "query"},
    {StepOp::Release, "release"},
    {StepOp::Extensions, "extensions"},
    {StepOp::Host, "host"},
    {StepOp::HostFrame, "host-frame"},
};
static_assert(sizeof opNames / sizeof *opNames == stepOpCount, "a name for every operation");

// In this table and the two after it, a name's position is the number stored in the step's `a`, so
// reordering names changes what existing text means.
constexpr const char* contentBehaviourNames[contentBehaviourCount] = {
    "create",          "refuse",         "no-widget",       "nested",
    "close-in-create", "close-in-embed", "throw-in-create", "throw-in-embed"};
constexpr const char* frameBehaviourNames[frameBehaviourCount] = {"record", "nested", "close",
                                                                  "throw"};
constexpr const char* queryNames[] = {"unknown", "editor", "null", "near"};

// A malformed line: the message says what the line should hold.
struct LineError {
    std::string what;
};

// Writes `value` only on success. The bounds must fit 32 bits, as the result is narrowed after the
// range check.
bool toInt(const std::string& word, long long low, long long high, std::int32_t& value)
{
    if (word.empty())
        return false;
    // strtoll reports overflow through errno but does not reset it on success, so an old error
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(word.c_str(), &end, 10);
    // A word such as 12x stops at the x, and one without digits stops at its first character;
    // neither reaches the terminator.
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = std::int32_t(parsed);
    return true;
}

template <std::size_t N> int indexOf(const char* const (&names)[N], const std::string& word)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (word == names[i])
            return int(i);
    }
    return -1;
}

// Holds the words after the operation. Each successful read consumes one word, so operands must be
// read in the order they are written, with end() last.
class LineReader {
public:
    LineReader(const std::string& name, std::vector<std::string> words)
        : name_(name), words_(std::move(words))
    {
    }

    bool more() const { return next_ < words_.size(); }

    std::int32_t number(const char* what, long long low, long long high)
    {
        std::int32_t value = 0;
        if (!more() || !toInt(words_[next_], low, high, value))
            throw LineError{name_ + " needs " + what + " (" + std::to_string(low) + " to " +
                            std::to_string(high) + ")"};
        ++next_;
        return value;
    }

    // The fallback serves only a missing word: turn alone gives 1, while turn 9 is still an error.
    std::int32_t optionalNumber(const char* what, long long low, long long high,
                                std::int32_t fallback)
    {
        return more() ? number(what, low, high) : fallback;
    }

    std::int32_t kind() { return number("a kind", INT_MIN, INT_MAX); }
    std::int32_t slot() { return number("a window", 1, maxWindowSlots); }

    std::int32_t target()
    {
        // A missing word becomes an empty one, which matches no branch below and so ends in the
        // same error as a wrong one.
        const std::string word = more() ? words_[next_] : std::string();
        std::int32_t value = 0;
        // part3 is read as 3 and becomes 103; part9 fails the range there and then fails as a
        // plain number too. The message spells out the 8, so it has to follow maxWindowSlots.
        if (word == "null")
            value = targetNull;
        else if (word == "foreign")
            value = targetForeign;
        else if (word.rfind("part", 0) == 0 && toInt(word.substr(4), 1, maxWindowSlots, value))
            value += targetPartBase;
        else if (!toInt(word, 1, maxWindowSlots, value))
            throw LineError{name_ + " needs a window 1 to 8, null, foreign or part1 to part8"};
        ++next_;
        return value;
    }

    template <std::size_t N> std::int32_t choice(const char* const (&names)[N])
    {
        const int index = more() ? indexOf(names, words_[next_]) : -1;
        if (index < 0) {
            // The message is built from the table, so it lists a new name without further change.
            std::string list;
            for (const char* name : names)
                list += (list.empty() ? "" : ", ") + std::string(name);
            throw LineError{name_ + " needs one of " + list};
        }
        ++next_;
        return index;
    }

    void end()
    {
        if (more())
            throw LineError{"unexpected '" + words_[next_] + "' after " + name_};
    }

private:
    std::string name_;
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

SessionStep parseLine(const std::string& op, std::vector<std::string> words)
{
    SessionStep step;
    // An operation without operands keeps 0 here instead of the default 1, which counts when steps
    // are compared.
    step.a = 0;
    int found = -1;
    for (const OpName& name : opNames) {
        if (op == name.name)
            found = int(name.op);
    }
    if (found < 0)
        throw LineError{"unknown operation '" + op + "'"};
    step.op = StepOp(found);
    LineReader in(op, std::move(words));
    switch (step.op) {
    case StepOp::Descriptor:
    case StepOp::Descriptor2:
    case StepOp::Open:
        step.a = in.kind();
        break;
    case StepOp::ReleaseDescriptor:
        step.a = in.number("a descriptor number", 0, 255);
        break;
    case StepOp::Request:
        step.a = in.target();
        step.b = in.kind();
        break;
    case StepOp::Click:
        step.a = in.slot();
        // The upper bound is included: it is the click beside the last tab.
        step.b = in.number("a tab", 0, editorKindCount);
        break;
    case StepOp::Private:
        step.a = in.slot();
        step.b = in.number("a value", INT_MIN, INT_MAX);
        break;
    case StepOp::Frame:
        step.a = in.slot();
        step.b = in.optionalNumber("a frame", 0, 2, 1);
        break;
    case StepOp::Close:
    case StepOp::Delete:
        step.a = in.slot();
        break;
    case StepOp::Turn:
    case StepOp::AddRef:
        step.a = in.optionalNumber("a count", 1, 4, 1);
        break;
    case StepOp::Query:
        step.a = in.choice(queryNames);
        // Only near takes a bit. After another query word a number is left unread, and end()
        // rejects it.
        if (QueryWhat(step.a) == QueryWhat::NearMiss)
            step.b = in.number("a bit", 0, 255);
        break;
    case StepOp::Release:
        break;
    case StepOp::Extensions:
        step.a = in.target();
        break;
    case StepOp::Host:
        step.a = in.choice(contentBehaviourNames);
        break;
    case StepOp::HostFrame:
        step.a = in.choice(frameBehaviourNames);
        break;
    }
    in.end();
    return step;
}

std::string targetText(std::int32_t target)
{
    if (target == targetNull)
        return "null";
    if (target == targetForeign)
        return "foreign";
    // Undoes the offset that LineReader::target adds: 103 prints as part3.
    if (target > targetPartBase)
        return "part" + std::to_string(target - targetPartBase);
    return std::to_string(target);
}

} // namespace

ParsedSession parseSessionText(const std::string& text)
{
    ParsedSession parsed;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the numbers match the text as written.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and the whole line is kept. Cutting first means that a
        // NUL inside a comment does no harm.
        line = line.substr(0, line.find('#'));
        // A NUL would end a number early where it is read as a C string.
        if (line.find('\0') != std::string::npos) {
            parsed.error = "line " + std::to_string(number) + ": a NUL character inside the line";
            parsed.steps.clear();
            parsed.lines.clear();
            return parsed;
        }
        std::istringstream wordsIn(line);
        std::vector<std::string> words;
        for (std::string word; wordsIn >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        // A copy, because the erase and the move below take the word away from the vector.
        const std::string op = words.front();
        words.erase(words.begin());
        try {
            // parseLine runs before either vector grows, so `steps` and `lines` stay paired by
            // index.
            parsed.steps.push_back(parseLine(op, std::move(words)));
            parsed.lines.push_back(number);
        } catch (const LineError& error) {
            parsed.error = "line " + std::to_string(number) + ": " + error.what;
            // Earlier good lines are dropped as well: a caller gets the whole session or an error,
            // not a part of one.
            parsed.steps.clear();
            parsed.lines.clear();
            return parsed;
        }
    }
    return parsed;
}

// Expects a step whose operation and, for the named choices, whose `a` lie inside the tables, as
// they are used as indexes unchecked. Optional operands are written out, so frame 1 comes back as
// frame 1 1.
std::string printSessionStep(const SessionStep& step)
{
    std::string line = opNames[int(step.op)].name;
    auto add = [&line](const std::string& word) { line += ' ' + word; };
    switch (step.op) {
    case StepOp::Descriptor:
    case StepOp::Descriptor2:
    case StepOp::Open:
    case StepOp::ReleaseDescriptor:
    case StepOp::Close:
    case StepOp::Delete:
    case StepOp::Turn:
    case StepOp::AddRef:
        add(std::to_string(step.a));
        break;
    case StepOp::Request:
        add(targetText(step.a));
        add(std::to_string(step.b));
        break;
    case StepOp::Click:
    case StepOp::Private:
    case StepOp::Frame:
        add(std::to_string(step.a));
        add(std::to_string(step.b));
        break;
    case StepOp::Query:
        add(queryNames[step.a]);
        // The bit is printed under the same condition as it is read, or the line would not parse
        // again.
        if (QueryWhat(step.a) == QueryWhat::NearMiss)
            add(std::to_string(step.b));
        break;
    case StepOp::Release:
        break;
    case StepOp::Extensions:
        add(targetText(step.a));
        break;
    case StepOp::Host:
        add(contentBehaviourNames[step.a]);
        break;
    case StepOp::HostFrame:
        add(frameBehaviourNames[step.a]);
        break;
    }
    return line;
}

std::string printSession(const Session& session)
{
    std::string text;
    for (const SessionStep& step : session)
        text += printSessionStep(step) + '\n';
    return text;
}
