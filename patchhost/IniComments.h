#pragma once

#include <QByteArray>
#include <QList>

// The comments of an INI file, kept across a rewrite by QSettings, which writes none and orders
// groups and keys its own way. Each run of comment lines is kept with the line it stood before:
// a group's header, or a key within its group; a run that ends the file, with the end.
struct IniComment {
    // "[group]" for a header, "[group]key" for a key, empty for the file's end.
    QByteArray anchor;
    // The run's lines, each with its newline.
    QByteArray lines;
};

QList<IniComment> iniCommentsOf(const QByteArray& file);

// `written` with each comment run put back before its anchor; the runs whose anchor it no longer
// has go at its end, in their order.
QByteArray withIniComments(const QByteArray& written, const QList<IniComment>& comments);
