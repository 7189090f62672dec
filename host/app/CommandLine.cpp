/*
 * Turns the argument list into an Options value in one pass from left to right, and holds the help
 * text. Flags set a bool; options with a value go through isOption, which recognises both
 * spellings, and takeValue, which fetches the value and moves the index past it. Parsing stops at
 * the first mistake, and whatever was stored before it stays in the options, so a caller should
 * use them only when the result is true.
 */
#include "CommandLine.h"

namespace {

// "--name VALUE" or "--name=VALUE"; advances `i` past what it used.
bool takeValue(const QStringList& arguments, qsizetype* i, const QString& name, QString* value,
               QString* error)
{
    // The reference keeps naming the option itself even after the index below moves on to its
    // value.
    const QString& argument = arguments.at(*i);
    // The joined form is tried first and leaves the index alone: "--open=4" gives "4". The
    // separate form takes the next argument whatever it looks like, so "--screenshot --list"
    // stores "--list" as the file name.
    if (argument.startsWith(name + QLatin1Char('='))) {
        *value = argument.mid(name.size() + 1);
    } else if (*i + 1 < arguments.size()) {
        *value = arguments.at(++*i);
    } else {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    // Catches "--record=" as well as an empty separate argument. An empty path means elsewhere
    // that the option was not given, so it must not get through as a value.
    if (value->isEmpty()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    return true;
}

// The equals sign is part of the prefix so that a longer word does not match: "--open=4" is the
// option "--open", while "--opened" is not and ends up as an unknown argument.
bool isOption(const QString& argument, const QString& name)
{
    return argument == name || argument.startsWith(name + QLatin1Char('='));
}

} // namespace

bool parseCommandLine(const QStringList& arguments, Options* options, QString* error)
{
    // takeValue may advance the index inside the body. For "--open 2 --open=5" the first turn
    // starts at 0 and ends at 1, the second starts at 2, and the kinds become 2, 5.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString value;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options->help = true;
        } else if (argument == QLatin1String("--list")) {
            options->list = true;
        } else if (argument == QLatin1String("--trace")) {
            options->trace = true;
        } else if (isOption(argument, QStringLiteral("--open"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--open"), &value, error))
                return false;
            bool isNumber = false;
            const int kind = value.toInt(&isNumber);
            // Only the form is checked here: "4x" is refused, but 9 is accepted although no editor
            // has that kind, and it is left to the module to answer for it.
            if (!isNumber) {
                *error =
                    QStringLiteral("--open needs an editor kind number, not \"%1\"").arg(value);
                return false;
            }
            options->open.push_back(kind);
        } else if (isOption(argument, QStringLiteral("--screenshot"))) {
            // The path options write straight into their field, so when one is repeated the last
            // value wins, unlike --open, which collects its values.
            if (!takeValue(arguments, &i, QStringLiteral("--screenshot"), &options->screenshotPath,
                           error))
                return false;
        } else if (isOption(argument, QStringLiteral("--record"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--record"), &options->recordPath, error))
                return false;
        } else if (isOption(argument, QStringLiteral("--settings"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--settings"), &options->settingsPath,
                           error))
                return false;
        } else if (isOption(argument, QStringLiteral("--module"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--module"), &options->modulePath, error))
                return false;
        } else {
            *error = QStringLiteral("unknown argument \"%1\" (see --help)").arg(argument);
            return false;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (options->list && !options->screenshotPath.isEmpty()) {
        *error = QStringLiteral("--list and --screenshot do not go together");
        return false;
    }
    return true;
}

// The text is printed as it stands, so its line breaks and column alignment are part of the
// output.
QString helpText()
{
    return QStringLiteral(R"(Usage: patchhost [OPTION]...
The demo host of the patch editor add-on: it loads libpatcheditor.so, offers its six
editors in a Windows menu and opens the patch editor window.

With no option it opens the main window (a display is needed). Choose an editor under
Windows > Patch Editor, or press Ctrl+5 for Input Patch: the first choice opens a patch
editor window at that editor's page, later choices turn the open window to theirs.
The windows open at exit, with the page each shows, are opened again on the next start.

Options:
  --list               Print the module's editor catalogue as a table (kind, title,
                       menu path, shortcut, item code, page number) and exit.
  --open KIND          Choose editor KIND (1-6: Input Patch, Output Patch, Input Insert
                       Patch, Output Insert Patch, Direct Out Patch, Patch List) at start,
                       as the menu does. Give it again to turn the window to another kind;
                       each choice is carried out before the next.
  --screenshot FILE    Save a PNG of the current editor window, once its page's content is
                       made and shown, then exit. The window comes from --open, or else
                       from the saved windows.
  --record FILE        Write the session (windows opened, turned, clicked, closed) to FILE,
                       for patchvalidate --replay FILE MODULE.
  --settings FILE      Keep the open windows in FILE (INI format) instead of
                       patchhost/patchhost.ini in the user's config folder (~/.config).
                       A damaged or foreign file is ignored with a warning and left
                       unchanged.
  --module PATH        Load the add-on from PATH instead of ../lib/libpatcheditor.so
                       beside the program.
  --trace              Print each call the host makes into the add-on, with its result.
  -h, --help           Print this help and exit.

--list and --screenshot need no display: they run on Qt's offscreen platform unless
QT_QPA_PLATFORM names another.

Examples:
  patchhost --list
  patchhost --open 4 --screenshot output-insert.png
  patchhost --settings s.ini --open 2 --open 5 --screenshot a.png
      opens Output Patch, turns it to DIRECT OUT PATCH, saves that window to s.ini;
  patchhost --settings s.ini --screenshot b.png
      then opens it again at DIRECT OUT PATCH.

Exit status: 0 done; 1 wrong arguments, no display, or no screenshot made;
2 the module could not be loaded or made no add-on.
)");
}
