#include "patchhost/Screenshot.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

QString screenshotFormatProblem(const QString& path)
{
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

QSize saveScreenshot(QWidget* window, const QString& path, QString* error)
{
    const QImage picture = window->grab().toImage();
    QImageWriter writer(path);
    if (picture.isNull() || !writer.write(picture)) {
        *error =
            QStringLiteral("cannot write the screenshot %1: %2").arg(path, writer.errorString());
        return {};
    }
    return picture.size();
}
