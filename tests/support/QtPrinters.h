#pragma once

// How GoogleTest prints Qt's value types in a failure message: "QRect(30,53 800x511)" instead of
// the object's bytes. Every file of every test program is compiled with this header included
// first, as the first of the precompiled test headers (testmain in CMakeLists.txt), so every
// comparison in every file finds the same printers.
#include <ostream>

class QColor;
class QPoint;
class QRect;
class QSize;
class QString;

void PrintTo(const QColor& colour, std::ostream* out);
void PrintTo(const QPoint& point, std::ostream* out);
void PrintTo(const QRect& rect, std::ostream* out);
void PrintTo(const QSize& size, std::ostream* out);
void PrintTo(const QString& text, std::ostream* out);
