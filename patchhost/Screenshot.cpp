/*
 * Saves a picture of a window to a file and words the reasons why that cannot be done. The two
 * problem functions can be asked beforehand and return an empty string when they find nothing
 * against the path. saveScreenshot encodes in memory, reads the size back as a check, and then
 * writes the file.
 */
#include "patchhost/Screenshot.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

#include "patchhost/FileIdentity.h"

QString screenshotFormatProblem(const QString& path)
{
    // The text after the last dot, in lower case: "shot.PNG" gives "png". saveScreenshot derives
    // its format the same way, and the two must agree.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    if (formats.contains(suffix))
        return {};
    const QString known = QString::fromLatin1(formats.join(", "));
    if (suffix.isEmpty())
        return QStringLiteral("the screenshot %1 has no suffix to name its format (%2)")
            .arg(path, known);
    return QStringLiteral("cannot write the screenshot %1: no image format \"%2\" (%3)")
        .arg(path, QString::fromLatin1(suffix), known);
}

QString screenshotTargetProblem(const QString& path)
{
    const QString other = otherThanAFile(path, false);
    if (other.isEmpty())
        return {};
    return QStringLiteral("cannot write the screenshot %1: it is %2, which a screenshot does not "
                          "replace; choose a new file")
        .arg(path, other);
}

// `path` gives the format and appears in the messages, while `file` is what gets written. On
// failure the size returned is invalid and *error is set; on success *error is left as it was.
QSize saveScreenshot(QWidget* window, const QString& path, const QString& file, QString* error)
{
    const QImage picture = window->grab().toImage();
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    // Written in memory first: a format that cannot hold the whole window (an icon's is 256 x 256
    // at most) is refused before any file is touched, rather than saved smaller than reported.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (picture.isNull() || !writer.write(picture)) {
        *error =
            QStringLiteral("cannot write the screenshot %1: %2").arg(path, writer.errorString());
        return {};
    }
    // Reopening for reading starts again at the first byte, where the reader has to begin.
    encoded.close();
    encoded.open(QIODevice::ReadOnly);
    // A format Qt writes but cannot read back is taken as written.
    const QSize held = QImageReader(&encoded, format).size();
    // For example, an 800 x 600 picture read back as 256 x 192 is refused.
    if (held.isValid() && held != picture.size()) {
        *error = QStringLiteral("cannot write the screenshot %1: the %2 format holds only %3 x %4 "
                                "of the window's %5 x %6 pixels; choose another, such as png")
                     .arg(path, QString::fromLatin1(format))
                     .arg(held.width())
                     .arg(held.height())
                     .arg(picture.width())
                     .arg(picture.height());
        return {};
    }
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed write
    // leaves an existing picture intact.
    QSaveFile saved(file);
    if (!saved.open(QIODevice::WriteOnly) || saved.write(encoded.data()) != encoded.size() ||
        !saved.commit()) {
        *error =
            QStringLiteral("cannot write the screenshot %1: %2").arg(path, saved.errorString());
        return {};
    }
    // Counted in the image's pixels: a 400 x 300 window at a device pixel ratio of 2 gives 800 x
    // 600.
    return picture.size();
}
