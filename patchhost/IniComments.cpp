/*
 * Carries comments over a rewrite of an INI file: iniCommentsOf() collects them from the old text,
 * and withIniComments() puts them into the new one. Both walk their text with forEachLine(), so an
 * anchor is built the same way on each side and can be compared byte for byte.
 */
#include "patchhost/IniComments.h"

namespace {

bool isComment(const QByteArray& line)
{
    return line.startsWith(';') || line.startsWith('#');
}

// Walks the lines of an INI file, telling `visit` each line, the anchor it gives (empty for a
// comment, a blank line or a value's continuation) and whether it is a comment. Keys before any
// header are those of the group "General", as QSettings reads them.
template <typename Visit> void forEachLine(const QByteArray& file, Visit visit)
{
    QByteArray group = "[General]";
    bool continued = false;
    qsizetype start = 0;
    while (start < file.size()) {
        qsizetype next = file.indexOf('\n', start);
        next = next < 0 ? file.size() : next + 1;
        const QByteArray raw = file.mid(start, next - start);
        const QByteArray line = raw.trimmed();
        QByteArray anchor;
        // After a line ending in a backslash the next one belongs to its value, so a "[" or ";"
        // that starts it means nothing.
        if (!continued && line.startsWith('[') && line.endsWith(']')) {
            group = line;
            anchor = line;
        } else if (!continued && !line.isEmpty() && !isComment(line) && line.contains('=')) {
            // Under "[Main]", the line "size = 3" gives the anchor "[Main]size".
            anchor = group + line.left(line.indexOf('=')).trimmed();
        }
        const bool comment = !continued && isComment(line);
        // A comment that ends in a backslash does not continue, or the key after it would lose its
        // anchor.
        continued = !comment && line.endsWith('\\');
        visit(raw, anchor, comment);
        start = next;
    }
}

QByteArray withNewline(QByteArray line)
{
    if (!line.endsWith('\n'))
        line += '\n';
    return line;
}

} // namespace

QList<IniComment> iniCommentsOf(const QByteArray& file)
{
    QList<IniComment> comments;
    QByteArray run;
    forEachLine(file, [&](const QByteArray& raw, const QByteArray& anchor, bool comment) {
        if (comment) {
            run += withNewline(raw);
        } else if (!anchor.isEmpty() && !run.isEmpty()) {
            comments.append({anchor, run});
            run.clear();
        }
    });
    if (!run.isEmpty())
        comments.append({QByteArray(), run});
    return comments;
}

QByteArray withIniComments(const QByteArray& written, const QList<IniComment>& comments)
{
    if (comments.isEmpty())
        return written;
    QList<bool> placed(comments.size(), false);
    QByteArray out;
    forEachLine(written, [&](const QByteArray& raw, const QByteArray& anchor, bool) {
        if (!anchor.isEmpty()) {
            for (qsizetype i = 0; i < comments.size(); ++i) {
                // Each run goes back once, at the first line with its anchor, even if that anchor
                // comes again.
                if (!placed[i] && comments[i].anchor == anchor) {
                    out += comments[i].lines;
                    placed[i] = true;
                }
            }
        }
        out += raw;
    });
    for (qsizetype i = 0; i < comments.size(); ++i) {
        if (placed[i])
            continue;
        // Without this, a last line lacking its newline would run into the comment.
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += '\n';
        out += comments[i].lines;
    }
    return out;
}
