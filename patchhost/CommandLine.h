#pragma once

#include <vector>

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class QCoreApplication;

// What patchhost was asked to do.
struct Options {
    bool list = false;
    bool trace = false;
    QString modulePath;
    QString settingsPath;
    // Editor kinds in the order given: the first opens a window, each later one turns it.
    std::vector<int> open;
    QString screenshotPath;
    // Where --record writes the session, or empty.
    QString recordPath;
    // --help, --help-all or --version: Qt's parser prints the text, nothing else runs.
    bool informationOnly = false;
    // --help or --help-all, whose text lists the editor kinds of the module (modulePath is set).
    bool help = false;
    // --timeout: in --list and --screenshot, how long one call into the module may take and how
    // long a window may take to show its page, in milliseconds; 0 when not given.
    int timeoutMs = 0;
    // Qt's own -platform and -display, as given; empty when not given.
    QString platform;
    QString display;

    // --list and --screenshot run without a user and need no display.
    bool headless() const { return list || !screenshotPath.isEmpty(); }
};

// patchhost's options on Qt's parser. Qt's standard options (-platform, -reverse, -style, ...)
// are accepted and left to the application object, which takes them out of argv.
class CommandLine {
public:
    CommandLine();

    // Parses `arguments`, the program's name first. On a mistake returns false with `error`
    // set to one line that names it.
    bool parse(const QStringList& arguments, Options* options, QString* error);
    // Prints what --help, --help-all or --version asked for and ends the process with status 0.
    // Needs the application object. `kinds` (see editorKindsHelp) ends the help's description.
    void showInformation(const QCoreApplication& application, const QString& kinds = QString());

private:
    QCommandLineParser parser_;
};
