#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// What patchhost was asked to do.
struct Options {
    bool help = false;
    bool list = false;
    bool trace = false;
    QString modulePath;
    QString settingsPath;
    // Editor kinds in the order given: the first opens a window, each later one turns it.
    std::vector<int> open;
    QString screenshotPath;
    // Where --record writes the session, or empty.
    QString recordPath;

    // --list and --screenshot run without a user and need no display.
    bool headless() const { return list || !screenshotPath.isEmpty(); }
};

// Parses the arguments after the program name. On a mistake returns false with `error` set to
// a one-line explanation.
bool parseCommandLine(const QStringList& arguments, Options* options, QString* error);

QString helpText();
