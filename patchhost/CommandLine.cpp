/*
 * Declares the program's options on Qt's parser and turns the arguments into an Options value. The
 * constructor registers Qt's own options too, since the parser refuses names it does not know.
 * parse() checks syntax, stray arguments and requests for information first, then values and
 * combinations; the first mistake ends it with a message in `error`. When it sets informationOnly,
 * showInformation() finishes the job on the same parser once an application object exists. Options
 * is complete only after parse() returns true, as its fields are filled along the way.
 */
#include "patchhost/CommandLine.h"

#include <QCoreApplication>

namespace {

// Names stand here without dashes, as the parser takes them, so that the declarations, the lookups
// and the messages ("--%1") share one spelling.
const QString listName = QStringLiteral("list");
const QString openName = QStringLiteral("open");
const QString screenshotName = QStringLiteral("screenshot");
const QString settingsName = QStringLiteral("settings");
const QString recordName = QStringLiteral("record");
const QString moduleName = QStringLiteral("module");
const QString traceName = QStringLiteral("trace");
const QString timeoutName = QStringLiteral("timeout");
const QString helpAllName = QStringLiteral("help-all");
const QString platformName = QStringLiteral("platform");
const QString displayName = QStringLiteral("display");

// Qt's standard options, read by QGuiApplication and QApplication, then by the X11 platform
// plugin. They are declared so that the parser accepts them; Qt itself acts on them.
const char* const qtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qmljsdebugger",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "style",
    "stylesheet",
    // X11
    "display",
    "name",
    "visual",
    "geometry",
    "title",
    "icon",
};
// Kept apart from the list above because these take no value: declared with one, -reverse would
// swallow the argument after it.
const char* const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};

// A constant because showInformation() sets the description a second time, with the editor kinds
// appended.
const QString description = QStringLiteral(
    R"(The demo host of editor add-ons: it loads an editor module (the patch editor,
libpatcheditor.so, unless --module names another), offers its editors in a Windows menu
and opens their windows. It makes the patch editor's pages from a demo console; any
other page class gets a stand-in page that names the class and the page.

With no option it opens the main window (a display is needed). Choose an editor under
the menus the module names (the patch editor's: Windows > Patch Editor, Ctrl+5 for Input
Patch): the first choice opens an editor window at that editor's page, later choices turn
the open window to theirs and bring it forward. The windows open at exit, with the page
each shows and where it was, are opened again on the next start; a window closed is
opened again where it was left. Ctrl+W or Ctrl+F4 closes an editor window,
Ctrl+Q quits.

--list and --screenshot need no display: they run on Qt's offscreen platform unless
-platform or QT_QPA_PLATFORM names another; they read the saved windows at most and
write nothing. Options take their value after a space or an equals sign (--open=4).

Examples:
  patchhost --list
  patchhost --open 4 --screenshot output-insert.png
  patchhost --open 2 --open 5 --screenshot a.png
      opens Output Patch, turns it to DIRECT OUT PATCH and saves the picture;
  patchhost --settings s.ini --screenshot b.jpg
      captures the last window a session saved in s.ini, at its page.

A module that crashes, throws, ends the process or does not return from a call is
named with the call it was in; in --list and --screenshot a call is stopped after
--timeout milliseconds.

Exit status: 0 done; 1 wrong arguments, no usable display, or no screenshot made; 2 the
module could not be loaded or made no add-on; 3 patchhost itself could not make a page's
content; 4 the module failed: it crashed, threw, did not return in time, ended the
process, or its window did not show the page asked for.)");

// Options that --list, which only prints the catalogue, cannot serve.
const QString* const notWithList[] = {&openName, &screenshotName, &settingsName, &recordName};

// Appends the numbers to `kinds` in the order given, repeats included, and stops at the first
// value that is no number, leaving those before it in `kinds`. An empty list succeeds. The
// catalogue is not consulted: -1 or 999 passes.
bool kindsFrom(const QStringList& values, std::vector<int>* kinds, QString* error)
{
    for (const QString& value : values) {
        bool isNumber = false;
        // toInt() reads the whole text as a decimal int, so "4x", an empty value and a number too
        // large for int all leave isNumber false.
        const int kind = value.toInt(&isNumber);
        if (!isNumber) {
            *error = QStringLiteral("--open needs an editor kind number, not \"%1\"").arg(value);
            return false;
        }
        kinds->push_back(kind);
    }
    return true;
}

} // namespace

CommandLine::CommandLine()
{
    // "-platform" and "-reverse" are Qt's spelling; ours read the same with one dash or two.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.setApplicationDescription(description);
    parser_.addHelpOption();
    parser_.addVersionOption();
    parser_.addOptions({
        {listName,
         QStringLiteral("Print the module's editor catalogue as a table (kind, title, menu "
                        "path, shortcut, item code, page number) and exit.")},
        {openName,
         QStringLiteral("Choose editor KIND, a number of the module's catalogue (listed above "
                        "and by --list), at start, as the menu does. Give it again to turn the "
                        "window to another kind; each choice is carried out before the next."),
         QStringLiteral("KIND")},
        {screenshotName,
         QStringLiteral("Save the current editor window, once its page's content is made and "
                        "shown, then exit. The suffix names the format (png, jpg, bmp, ...; not "
                        "one too small for the window, such as ico; not over a file that is no "
                        "regular file). The window comes from --open, or else from the saved "
                        "windows, which are not changed."),
         QStringLiteral("FILE")},
        {settingsName,
         QStringLiteral("Keep the open windows in FILE (INI format) instead of "
                        "patchhost/patchhost.ini in the user's config folder (~/.config). A "
                        "window entry that cannot be opened is kept in the file with a warning; "
                        "a file that is not patchhost's is ignored with a warning and left "
                        "unchanged. The file is written only when the session changed it."),
         QStringLiteral("FILE")},
        {recordName,
         QStringLiteral("Write the session (windows opened, turned, their tabs changed by click, "
                        "key or assistive technology, closed) to FILE, one call a line, for "
                        "patchvalidate --replay FILE MODULE."),
         QStringLiteral("FILE")},
        {moduleName,
         QStringLiteral("Load the add-on from PATH instead of ../lib/libpatcheditor.so beside "
                        "the program."),
         QStringLiteral("PATH")},
        {timeoutName,
         QStringLiteral("In --list and --screenshot, stop a call into the module that has not "
                        "returned after MS milliseconds, and give up on a window that has not "
                        "shown its page by then (exit status 4). 30000 unless given."),
         QStringLiteral("MS")},
        {traceName,
         QStringLiteral("Print each call the host makes into the add-on, with its result, and "
                        "the add-on's own trace (logging categories patchhost.calls and "
                        "patcheditor.*).")},
    });
    for (const char* name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        // The value name tells the parser that the option takes an argument. Without it, in
        // "-platform offscreen" the second word would count as a positional argument, which
        // parse() refuses.
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(option);
    }
    for (const char* name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(option);
    }
}

bool CommandLine::parse(const QStringList& arguments, Options* options, QString* error)
{
    // parse() rather than process(): it needs no application object and reports a mistake through
    // its return value, where process() would print it and end the program. Unknown options and
    // missing values are caught here.
    if (!parser_.parse(arguments)) {
        *error = parser_.errorText() + QStringLiteral(" See --help.");
        return false;
    }
    // Catches, for example, a module path given without --module.
    if (!parser_.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\": patchhost takes options only (see "
                                "--help)")
                     .arg(parser_.positionalArguments().first());
        return false;
    }
    options->help = parser_.isSet(QStringLiteral("help")) || parser_.isSet(helpAllName);
    options->informationOnly = options->help || parser_.isSet(QStringLiteral("version"));
    // The help lists the kinds of the module it names.
    options->modulePath = parser_.value(moduleName);
    // Help and version win over the checks below: "--version --timeout x" is accepted and leaves
    // timeoutMs at 0. A repeated --module is not refused on this path either; value() gives the
    // last one.
    if (options->informationOnly)
        return true;

    // --open is not in this list because repeating it has a meaning.
    for (const QString& name :
         {screenshotName, settingsName, recordName, moduleName, timeoutName}) {
        const QStringList values = parser_.values(name);
        // value() returns only the last of several, so without this check "--settings a.ini
        // --settings b.ini" would silently drop a.ini.
        if (values.size() > 1) {
            *error = QStringLiteral("--%1 is given %2 times; it takes one value")
                         .arg(name)
                         .arg(values.size());
            return false;
        }
        // "--screenshot=" is set but empty. Options marks an option not given by an empty string,
        // so the program would run as if it were absent.
        if (values.size() == 1 && values.first().isEmpty()) {
            *error = QStringLiteral("--%1 needs a value").arg(name);
            return false;
        }
    }
    if (!kindsFrom(parser_.values(openName), &options->open, error))
        return false;
    options->list = parser_.isSet(listName);
    if (options->list) {
        // Names the first clash in the array's order, not the command line's: "--list --settings
        // s.ini --open 4" complains about --open. --module, --timeout and --trace stay allowed.
        for (const QString* name : notWithList) {
            if (parser_.isSet(*name)) {
                *error = QStringLiteral("--list and --%1 do not go together: --list only prints "
                                        "the catalogue")
                             .arg(*name);
                return false;
            }
        }
    }
    // A screenshot is no session: it would record nothing over the file.
    if (parser_.isSet(recordName) && parser_.isSet(screenshotName)) {
        *error = QStringLiteral("--record and --screenshot do not go together: a screenshot "
                                "records no session");
        return false;
    }
    // Guarded so that timeoutMs keeps its 0, which stands for not given; an explicit 0 is refused
    // below to keep the two apart.
    if (parser_.isSet(timeoutName)) {
        bool isNumber = false;
        // "5000" gives 5000; "5s" and 3000000000, which does not fit an int, leave isNumber false;
        // "-1" converts but fails the range check.
        options->timeoutMs = parser_.value(timeoutName).toInt(&isNumber);
        if (!isNumber || options->timeoutMs <= 0) {
            *error = QStringLiteral("--timeout needs a number of milliseconds above 0, not \"%1\"")
                         .arg(parser_.value(timeoutName));
            return false;
        }
    }
    options->trace = parser_.isSet(traceName);
    options->screenshotPath = parser_.value(screenshotName);
    options->settingsPath = parser_.value(settingsName);
    options->recordPath = parser_.value(recordName);
    // Copies of what was given; Qt still reads the arguments itself. These are not checked for
    // repeats, so the last value counts.
    options->platform = parser_.value(platformName);
    options->display = parser_.value(displayName);
    return true;
}

void CommandLine::showInformation(const QCoreApplication& application, const QString& kinds)
{
    if (!kinds.isEmpty())
        parser_.setApplicationDescription(description + QStringLiteral("\n\n") + kinds);
    // process() parses the application's arguments again, prints the text asked for and exits.
    // Call this only after parse() set informationOnly: with no help or version option process()
    // would just return.
    parser_.process(application);
}
