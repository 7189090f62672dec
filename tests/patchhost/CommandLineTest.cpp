// patchhost's command line as a user meets it: Qt's parser with patchhost's options, Qt's own
// options accepted, and every mistake refused with one line and exit status 1.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "PatchHostProcess.h"

namespace {

// A display number that no X server here serves: no socket of its own in /tmp/.X11-unix.
QString unservedDisplay()
{
    int number = 97;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    return QStringLiteral(":%1").arg(number);
}

const QString staleDisplay = unservedDisplay();

// patchhost's environment with the platform left to patchhost and the display given (none when
// empty), as in a terminal.
QProcessEnvironment withDisplay(const QString& display)
{
    QProcessEnvironment environment = patchHostEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

struct Refusal {
    QStringList arguments;
    // Where empty, the run has no display at all.
    QString display;
    // The one line patchhost prints starts with this, after "patchhost: ".
    QString line;
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << (refusal.arguments.isEmpty() ? std::string("no arguments")
                                         : refusal.arguments.join(QLatin1Char(' ')).toStdString());
}

class PatchHostRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(PatchHostRefusal, SaysWhyInOneLineAndExitsWith1)
{
    const Refusal& refusal = GetParam();
    // Run in an empty folder, which must stay empty: the files named are relative.
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const PatchHostRun run = runPatchHost(refusal.arguments, withDisplay(refusal.display));
    QDir::setCurrent(previous);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // Nothing but the one line: no toolkit message either.
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("patchhost: ") + refusal.line))
        << lines.first().toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "a refused run left a file";
}

const QString displayAdvice = QStringLiteral(
    "; the main window needs a display (without one, use --list or --open KIND --screenshot FILE)");

INSTANTIATE_TEST_SUITE_P(
    Mistakes, PatchHostRefusal,
    ::testing::Values(
        Refusal{{"--colour", "red"}, staleDisplay, "Unknown option 'colour'. See --help."},
        Refusal{{"--list", "extra"}, {}, "unexpected argument \"extra\""},
        Refusal{{"--screenshot"}, {}, "Missing value after '--screenshot'."},
        Refusal{{"--settings="}, {}, "--settings needs a value"},
        Refusal{{"--open", "four"}, {}, "--open needs an editor kind number, not \"four\""},
        Refusal{{"--open", "7"}, {}, "the module offers no editor kind 7 (see --list)"},
        Refusal{{"--open=7", "--screenshot=never.png"}, {}, "the module offers no editor kind 7"},
        Refusal{{"--list", "--open", "2"}, {}, "--list and --open do not go together"},
        Refusal{{"--list", "--screenshot", "x.png"}, {}, "--list and --screenshot do not go"},
        Refusal{{"--list", "--settings", "s.ini"}, {}, "--list and --settings do not go"},
        // Screenshot mode records nothing, and would replace the file with nothing.
        Refusal{{"--open", "4", "--screenshot", "a.png", "--record", "r.txt"},
                {},
                "--record and --screenshot do not go together"},
        Refusal{{"--list", "--timeout", "0"},
                {},
                "--timeout needs a number of milliseconds above 0, not \"0\""},
        Refusal{{"--list", "--timeout=soon"}, {}, "--timeout needs a number of milliseconds"},
        Refusal{{"--open", "4", "--screenshot", "a.png", "--screenshot", "b.png"},
                {},
                "--screenshot is given 2 times"},
        Refusal{{"--open", "4", "--screenshot", "shot.xyz"},
                {},
                "cannot write the screenshot shot.xyz: no image format \"xyz\" ("},
        Refusal{{"--open", "4", "--screenshot", "shot"}, {}, "the screenshot shot has no suffix"},
        // Icons hold 256 x 256 at most: refused, rather than saved smaller than reported.
        Refusal{{"--settings", "s.ini", "--open", "4", "--screenshot", "shot.ico"},
                {},
                "cannot write the screenshot shot.ico: the ico format holds only 256 x 176 of the "
                "window's 860 x 594 pixels; choose another, such as png"},
        Refusal{{"--settings", "s.ini", "--open", "4", "--screenshot", "shot.cur"},
                {},
                "cannot write the screenshot shot.cur: the cur format holds only 256 x 176"},
        // A session on a platform that shows nothing would wait, unseen, to be killed.
        Refusal{{"-platform", "offscreen", "--settings", "s.ini"},
                {},
                "the offscreen platform shows no window: with it, use --list or --open KIND "
                "--screenshot FILE"},
        Refusal{{"-platform", "minimal", "--settings", "s.ini", "--open", "2"},
                {},
                "the minimal platform shows no window"},
        Refusal{{}, {}, "no display (DISPLAY and WAYLAND_DISPLAY are unset)" + displayAdvice},
        Refusal{{"--open", "2"},
                staleDisplay,
                "the X display " + staleDisplay + " does not answer" + displayAdvice},
        Refusal{{"-platform", "xcb", "--list"},
                staleDisplay,
                "the X display " + staleDisplay + " does not answer"}));

TEST(PatchHostCommandLine, VersionIsTheProjectsVersion)
{
    const PatchHostRun run = runPatchHost({QStringLiteral("--version")}, withDisplay({}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("patchhost " PATCHHOST_VERSION "\n"));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(PatchHostCommandLine, HelpExplainsEveryOptionAndHelpAllAddsQtsOwn)
{
    const PatchHostRun help = runPatchHost({QStringLiteral("--help")}, withDisplay({}));
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* text :
         {"--list", "--open <KIND>", "--screenshot <FILE>", "--settings <FILE>", "--module <PATH>",
          "--trace", "--help-all", "--version", "Exit status"})
        EXPECT_TRUE(help.out.contains(QLatin1String(text))) << text;
    EXPECT_FALSE(help.out.contains(QLatin1String("--reverse")));

    const PatchHostRun helpAll = runPatchHost({QStringLiteral("--help-all")}, withDisplay({}));
    ASSERT_TRUE(helpAll.finished);
    EXPECT_EQ(helpAll.exitCode, 0);
    for (const char* text : {"--open <KIND>", "--platform", "--reverse"})
        EXPECT_TRUE(helpAll.out.contains(QLatin1String(text))) << text;
}

// Qt's options are Qt's, and a stale display does not matter to a mode that needs none.
TEST(PatchHostCommandLine, QtsOwnOptionsAndAStaleDisplayLeaveTheCatalogueAsItIs)
{
    const PatchHostRun plain = runPatchHost({QStringLiteral("--list")});
    ASSERT_TRUE(plain.finished);
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    for (const QStringList& arguments :
         {QStringList{"-platform", "offscreen", "-reverse", "--list"},
          QStringList{"-list", "--style", "Fusion"}}) {
        const PatchHostRun run = runPatchHost(arguments, withDisplay(staleDisplay));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, plain.out) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

TEST(PatchHostScreenshot, SuffixNamesTheFormatAndTheReportGivesThePixels)
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("kind4.jpg"));
    const PatchHostRun run =
        runPatchHost({"--settings", dir.filePath("s.ini"), "--open=4", "--screenshot=" + jpeg});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("(860 x 594 pixels)"))) << run.out.toStdString();
    QImageReader reader(jpeg);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(860, 594));

    // At twice the device pixels the image is twice as large each way, and so says the report.
    const QString large = dir.filePath(QStringLiteral("large.png"));
    QProcessEnvironment scaled = patchHostEnvironment();
    scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    const PatchHostRun scaledRun = runPatchHost(
        {"--settings", dir.filePath("t.ini"), "--open", "4", "--screenshot", large}, scaled);
    ASSERT_TRUE(scaledRun.finished);
    ASSERT_EQ(scaledRun.exitCode, 0) << scaledRun.err.toStdString();
    EXPECT_TRUE(scaledRun.out.contains(QStringLiteral("(1720 x 1188 pixels)")))
        << scaledRun.out.toStdString();
    EXPECT_EQ(QImage(large).size(), QSize(1720, 1188));
}

// A screenshot replaces a regular file only: not a FIFO, whose reader would get the image, not a
// folder, and not a link, whose target may lie anywhere.
TEST(PatchHostScreenshot, AnExistingTargetThatIsNoRegularFileIsRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("elsewhere.txt"));
    writeFile(outside, "the user's text\n");
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(outside, link));
    const QString device = dir.filePath(QStringLiteral("null.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    const QString folder = dir.filePath(QStringLiteral("folder.png"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const std::pair<QString, const char*> targets[] = {{fifo, "a FIFO"},
                                                       {link, "a symbolic link"},
                                                       {device, "a symbolic link"},
                                                       {folder, "a folder"}};
    for (const auto& [target, kind] : targets) {
        SCOPED_TRACE(target.toStdString());
        const PatchHostRun run = runPatchHost(
            {"--settings", dir.filePath("s.ini"), "--open", "4", "--screenshot", target});
        ASSERT_TRUE(run.finished) << "patchhost blocked on the target";
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.hostErrorLines(),
                  QStringList(QStringLiteral("patchhost: cannot write the screenshot %1: it is %2, "
                                             "which a screenshot does not replace; choose a new "
                                             "file")
                                  .arg(target, QLatin1String(kind))));
    }
    EXPECT_EQ(readFile(outside), "the user's text\n");
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

} // namespace
