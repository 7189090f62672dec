// The session's three forms convert into each other without loss, malformed text is refused
// naming its line, and patchvalidate's --print-fuzz-input and --replay work on files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <random>
#include <thread>

#include <sys/stat.h>

#include "session/FuzzInput.h"
#include "session/SessionShrink.h"
#include "session/SessionText.h"
#include "tests/patchvalidate/PatchValidateProcess.h"

namespace {

// The input is already in the form printSession writes, so it must come back character for
// character, and a number or keyword lost in either direction shows as a text difference. The
// values include the smallest 32-bit int, negative numbers and zero.
TEST(SessionText, EveryOperationPrintsAndParsesBack)
{
    // Every count is written out here, as in "frame 1 1" and "turn 1". A shortened "turn" would
    // parse too, but would print as "turn 1" and fail the comparison.
    const std::string text = "descriptor 3\ndescriptor2 -2147483648\nrelease-descriptor 0\n"
                             "open 4\nrequest 1 6\nrequest null 2\nrequest foreign 0\n"
                             "request part3 -5\nclick 1 3\nclick 2 6\nprivate 1 2\n"
                             "private 8 -7\nframe 1 1\nframe 2 0\nclose 1\ndelete 2\nturn 1\n"
                             "turn 4\naddref 3\nquery unknown\nquery editor\nquery null\n"
                             "query near 200\nrelease\nextensions part1\nhost nested\n"
                             "host throw-in-embed\nhost-frame close\n";
    const ParsedSession parsed = parseSessionText(text);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(printSession(parsed.steps), text);
}

TEST(SessionText, DefaultsCommentsAndBlankLines)
{
    // The text has four lines, counted from 1: a comment, an empty line, "frame 1" with a comment
    // after it, and an indented "turn".
    const ParsedSession parsed = parseSessionText("# a session\n\nframe 1   # frame 1\n turn\n");
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(printSession(parsed.steps), "frame 1 1\nturn 1\n");
    EXPECT_EQ(parsed.lines, (std::vector<int>{3, 4}));
}

TEST(SessionText, MalformedLinesAreNamed)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"open 1\nopne 2\n", "line 2: unknown operation 'opne'"},
        {"request 1\n", "line 1: request needs a kind"},
        {"request 9 1\n", "line 1: request needs a window 1 to 8, null, foreign or part1 to part8"},
        {"open 99999999999\n", "line 1: open needs a kind"},
        {"click 1 7\n", "line 1: click needs a tab (0 to 6)"},
        {"turn 5\n", "line 1: turn needs a count (1 to 4)"},
        {"close 1 2\n", "line 1: unexpected '2' after close"},
        {"host lazy\n", "line 1: host needs one of create, refuse"},
        {"query near\n", "line 1: query needs a bit (0 to 255)"},
        {"private one 2\n", "line 1: private needs a window (1 to 8)"},
    };
    for (const auto& c : cases) {
        const ParsedSession parsed = parseSessionText(c.text);
        // rfind with position 0 matches only at the very start, so each expected text is a prefix.
        // The message may go on after it, for instance with more names after "create, refuse".
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.text << " gave: " << parsed.error;
        // An error leaves no steps at all, even when earlier lines were good: in the first case
        // "open 1" parses before "opne 2" is refused, and it must not be handed back as a session.
        EXPECT_TRUE(parsed.steps.empty());
    }
    // A NUL would cut the number short: "open 1\0xyz" must not read as "open 1".
    const ParsedSession withNul = parseSessionText(std::string("turn\nopen 1\0xyz\n", 17));
    // The length passed to std::string keeps what follows the NUL. Built from the bare literal,
    // the string would end after "open 1" and parse without an error.
    EXPECT_EQ(withNul.error, "line 2: a NUL character inside the line");
    EXPECT_TRUE(withNul.steps.empty());
}

// The session fails when it holds both marked steps, the first before the second: shrinking keeps
// exactly those two, in order, out of many.
TEST(SessionShrink, KeepsOnlyTheStepsThatTogetherFail)
{
    const SessionStep first{StepOp::Open, 3, 0};
    const SessionStep second{StepOp::Click, 1, 2};
    // The search for the second step begins where the first was found, so a session holding the
    // two only in reverse order does not fail. A shrinker that reordered steps would therefore be
    // caught.
    const auto fails = [&](const Session& session) {
        const auto a = std::find(session.begin(), session.end(), first);
        return a != session.end() && std::find(a, session.end(), second) != session.end();
    };
    // A fixed seed makes the twenty sessions the same on each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        Session session;
        // The filler steps are all turns and so can never equal either marked step, which leaves
        // exactly one shortest failing session.
        for (int i = 0; i < 80; ++i)
            session.push_back({StepOp::Turn, int(random() % 4) + 1, 0});
        // The first step lands at index 0 to 39. The session then has 81 steps and the second goes
        // in at index 40 to 79, so it is behind the first even in the closest case, 39 and 40.
        session.insert(session.begin() + std::ptrdiff_t(random() % 40), first);
        session.insert(session.begin() + 40 + std::ptrdiff_t(random() % 40), second);
        ASSERT_TRUE(fails(session));
        // The deadline is an hour off so that time does not end the shrinking before the shortest
        // session is reached.
        const Session shortest =
            shrinkSession(session, fails, std::chrono::steady_clock::now() + std::chrono::hours(1));
        EXPECT_EQ(shortest, (Session{first, second}));
    }
}

TEST(SessionShrink, StopsAtItsDeadline)
{
    const Session session(50, SessionStep{StepOp::Turn, 1, 0});
    int runs = 0;
    // The deadline is the present moment, already reached when the shrinker looks at the clock.
    // The predicate would call any session failing, so a single run could start removing steps; no
    // run and an unchanged session show that the time is checked first.
    const Session shortest = shrinkSession(
        session,
        [&](const Session&) {
            ++runs;
            return true;
        },
        std::chrono::steady_clock::now());
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(shortest, session);
}

TEST(FuzzInput, AnyBytesConvertToTextAndBackUnchanged)
{
    std::mt19937 random(12);
    for (int round = 0; round < 500; ++round) {
        // Lengths run from 0 to 299, so empty input can occur as well.
        std::vector<std::uint8_t> bytes(std::size_t(random() % 300));
        for (std::uint8_t& byte : bytes)
            byte = std::uint8_t(random());
        const Session session = decodeFuzzInput(bytes.data(), bytes.size(), 1000);
        // The new bytes are not compared with the random ones, since different bytes may stand for
        // the same session. What must hold is that they decode to the same steps.
        const std::vector<std::uint8_t> again = encodeFuzzInput(session);
        EXPECT_EQ(decodeFuzzInput(again.data(), again.size(), 1000), session);
        // The same session also goes through the text form, so whatever the decoder can produce
        // must be something the parser accepts.
        const ParsedSession parsed = parseSessionText(printSession(session));
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.steps, session);
    }
}

TEST(FuzzInput, TextConvertsToBytesThatReadAsTheSameSession)
{
    // This starts from text rather than bytes, so it brings in values a person may write, such as
    // the largest 32-bit int and a negative kind, and the short forms "frame 1" and "turn" with
    // their defaults.
    const ParsedSession parsed =
        parseSessionText("open 4\nrequest 1 6\nclick 1 3\nprivate 1 2\nframe 1\nopen 2147483647\n"
                         "request part2 -9\nclose 1\nturn\n");
    ASSERT_EQ(parsed.error, "");
    const std::vector<std::uint8_t> bytes = encodeFuzzInput(parsed.steps);
    EXPECT_EQ(decodeFuzzInput(bytes.data(), bytes.size(), 1000), parsed.steps);
}

// The file is closed when the QFile goes out of scope, so its contents are written out before a
// validator process opens the path. Writing to a name already used replaces the old contents. The
// file lasts only as long as the directory object.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& contents)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    return path;
}

TEST(PatchValidateFiles, EveryCorpusInputPrintsAsASessionThatParses)
{
    const QDir corpus(QStringLiteral(FUZZ_CORPUS_DIR));
    const QStringList inputs = corpus.entryList(QDir::Files);
    // With an empty or wrong directory the loop would run no checks and the test would pass, hence
    // this assertion.
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        QFile file(corpus.filePath(input));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The session decoded in this process is the reference for what the separate patchvalidate
        // process prints.
        const Session held = decodeFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             std::size_t(bytes.size()), std::size_t(bytes.size()));
        ASSERT_FALSE(held.empty());

        const ValidatorRun printed =
            runValidator({QStringLiteral("--print-fuzz-input"), corpus.filePath(input)});
        EXPECT_EQ(printed.status, 0);
        const ParsedSession parsed = parseSessionText(printed.out.toStdString());
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.steps, held) << "printed:\n" << printed.out.toStdString();
    }
}

// Each seed of the fuzz corpus is written from the session of the same name in fuzz/sessions/
// (patchvalidate --write-fuzz-input), so that its name says what it holds.
TEST(PatchValidateFiles, EveryCorpusSeedIsItsSessionWritten)
{
    const QDir sessions(QStringLiteral(FUZZ_SESSIONS_DIR));
    const QStringList texts = sessions.entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_FALSE(texts.isEmpty());
    QTemporaryDir dir;
    for (const QString& text : texts) {
        const QString written = dir.filePath(text);
        const ValidatorRun run =
            runValidator({QStringLiteral("--write-fuzz-input"), sessions.filePath(text), written});
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        // Chopping four characters removes ".txt", which the name filter above guarantees is
        // there: "name.txt" looks for the seed "name".
        QFile seed(QDir(QStringLiteral(FUZZ_CORPUS_DIR)).filePath(text.chopped(4)));
        QFile bytes(written);
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly)) << text.toStdString() << " has no seed";
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        // The comparison is byte for byte, so a change in what --write-fuzz-input produces means
        // the seeds must be written again, even if the old ones still decode to the same sessions.
        EXPECT_EQ(seed.readAll(), bytes.readAll()) << text.toStdString();
    }
}

TEST(PatchValidateFiles, ReplayRunsASessionAndNamesTheLineThatBreaks)
{
    QTemporaryDir dir;
    const QString good = writeFile(dir, "good.txt",
                                   "open 4\nturn\nrequest 1 6\nturn\nclick 1 3\n"
                                   "turn\nprivate 1 2\nframe 1\nclose 1\nturn\n");
    const ValidatorRun passed =
        runValidator({QStringLiteral("--replay"), good, QStringLiteral(PATCHEDITOR_MODULE)});
    EXPECT_EQ(passed.status, 0) << passed.out.toStdString();
    EXPECT_TRUE(passed.out.contains(QStringLiteral("sessions.replay"))) << passed.out.toStdString();

    // The same file that has just passed is replayed on another module, so the module alone
    // accounts for the different verdict. The request is the third line of the file, which is the
    // line the message must name.
    const ValidatorRun broken =
        runValidator({QStringLiteral("--replay"), good, libraryPath("broken_SynchronousPage")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.out.contains(
        QStringLiteral("line 3 (request 1 6): window 1: ShowEditorPage(6) acted during the call")))
        << broken.out.toStdString();

    // Text that cannot be parsed has its own exit status, 4, apart from the 1 of a module that
    // breaks a rule, and its message goes to the error output.
    const QString malformed = writeFile(dir, "bad.txt", "open 4\nturn\nrequest one 6\n");
    const ValidatorRun refused =
        runValidator({QStringLiteral("--replay"), malformed, QStringLiteral(PATCHEDITOR_MODULE)});
    EXPECT_EQ(refused.status, 4);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("line 3: request needs a window")))
        << refused.errors.toStdString();
}

// Sessions whose verdict the window rule decides, each on the module that must pass or fail it.
TEST(PatchValidateFiles, ReplayJudgesByTheWindowRule)
{
    const struct {
        const char* session;
        const char* module; // null: our module
        int status;
        const char* said;
    } cases[] = {
        // The click's request was replaced by the later choice: page 1 stands, page 2 is not
        // made, and the host is not asked for it.
        {"open 3\nhost refuse\nturn\nhost create\nclick 1 2\nrequest 1 -1\nturn\n", nullptr, 0,
         nullptr},
        // A click on the current tab whose content the host refused asks for it again.
        {"open 1\nhost refuse\nturn\nhost create\nclick 1 0\nturn\n", nullptr, 0, nullptr},
        {"open 1\nhost refuse\nturn\nhost create\nclick 1 0\nturn\n",
         "broken_ClickOnCurrentTabIgnored", 1,
         "line 6 (turn 1): window 1: the page shown, 0, has no content"},
        {"open 1\nrequest 1 2\nprivate 1 0\nturn\n", "broken_ArrivalOrderChoices", 1,
         "line 4 (turn 1): window 1 shows page 1 where the choice made last is page 0"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        const QString file = writeFile(dir, "session.txt", c.session);
        const QString module =
            c.module ? libraryPath(c.module) : QStringLiteral(PATCHEDITOR_MODULE);
        const ValidatorRun run = runValidator({QStringLiteral("--replay"), file, module});
        EXPECT_EQ(run.status, c.status) << run.out.toStdString();
        if (c.said) {
            EXPECT_TRUE(run.out.contains(QLatin1String(c.said))) << run.out.toStdString();
        }
    }
}

// A failing session is shrunk to the steps that fail, written to a file whose replay fails the
// same way, and the command that replays it is printed.
TEST(PatchValidateFiles, AFailingSessionIsShrunkAndWrittenForReplay)
{
    QTemporaryDir dir;
    // The text holds eleven steps, one per line, which gives the "shrunk from 11" matched below.
    const QString file = writeFile(dir, "long.txt",
                                   "open 2\nturn\naddref 2\nquery unknown\nrelease\nopen 4\nturn\n"
                                   "descriptor 3\nframe 1\nturn\nrequest 2 6\n");
    const QString broken = libraryPath("broken_SynchronousPage");
    const ValidatorRun run = runValidator({QStringLiteral("--replay"), file, broken});
    EXPECT_EQ(run.status, 1);
    const QRegularExpressionMatch shrunk =
        QRegularExpression(QStringLiteral("shrunk from 11 to (\\d+) steps?, in (\\S+):"))
            .match(run.out);
    ASSERT_TRUE(shrunk.hasMatch()) << run.out.toStdString();
    // Three leaves room for two opens and the request, which is addressed to window 2.
    EXPECT_LE(shrunk.captured(1).toInt(), 3) << run.out.toStdString();
    const QString written = shrunk.captured(2);
    EXPECT_TRUE(run.out.contains(QStringLiteral("replay it: patchvalidate --replay ") + written +
                                 QLatin1Char(' ') + broken))
        << run.out.toStdString();
    const ValidatorRun again = runValidator({QStringLiteral("--replay"), written, broken});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.out.contains(QStringLiteral("ShowEditorPage(6) acted during the call")))
        << again.out.toStdString();
    // The validator chose this path itself, so the file is removed by hand and not left to the
    // temporary directory.
    QFile::remove(written);
}

// From a FIFO the text can be read once: the session checked is the session run.
TEST(PatchValidateFiles, ReplayFromAFifoRunsTheTextChecked)
{
    QTemporaryDir dir;
    const std::string fifo = dir.filePath(QStringLiteral("session")).toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing waits until a reader opens it, so the writer needs its own
    // thread. The stream is a temporary that closes at the end of the statement, which gives the
    // reader its end of file. A second opening by the validator would find no writer.
    std::thread writer([&fifo] { std::ofstream(fifo) << "open 4\nturn\nrequest 1 6\n"; });
    const ValidatorRun run = runValidator({QStringLiteral("--replay"), QString::fromStdString(fifo),
                                           libraryPath("broken_SynchronousPage")});
    // The thread must be joined before it is destroyed, or the program would terminate; it also
    // uses the path by reference.
    writer.join();
    EXPECT_EQ(run.status, 1) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("line 3 (request 1 6)"))) << run.out.toStdString();
}

} // namespace
