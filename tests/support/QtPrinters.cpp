/*
 * Streams each value as constructor-like text; GoogleTest finds these overloads by
 * argument-dependent lookup, since the Qt types are in the global namespace.
 */
#include "tests/support/QtPrinters.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

void PrintTo(const QColor& colour, std::ostream* out)
{
    if (!colour.isValid()) {
        *out << "QColor(invalid)";
        return;
    }
    *out << "QColor(" << colour.red() << ", " << colour.green() << ", " << colour.blue();
    // Opaque colours leave the alpha out: QColor(51, 51, 51) prints three channels, while
    // QColor(1, 2, 3, 4) ends in "alpha 4".
    if (colour.alpha() != 255)
        *out << ", alpha " << colour.alpha();
    *out << ')';
}

void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "QPoint(" << point.x() << ',' << point.y() << ')';
}

void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "QRect(" << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height()
         << ')';
}

void PrintTo(const QSize& size, std::ostream* out)
{
    *out << "QSize(" << size.width() << ", " << size.height() << ')';
}

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
