#include "Screenshot.h"

#include <QPixmap>
#include <QWidget>

bool saveScreenshot(QWidget* window, const QString& path, QString* error)
{
    const QPixmap picture = window->grab();
    if (picture.isNull() || !picture.save(path, "PNG")) {
        *error = QStringLiteral("cannot write the screenshot %1").arg(path);
        return false;
    }
    return true;
}
