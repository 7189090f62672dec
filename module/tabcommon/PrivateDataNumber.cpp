#include "tabcommon/PrivateDataNumber.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace NSTabCommon {

namespace {

constexpr int noTab = -1;
constexpr int notANumber = 0;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Decimal text, read exactly: "[sign] digits [. digits] [e [sign] digits]" with blanks around it.
// A whole number that fits an int gives itself, any other number noTab, anything else
// notANumber. Exact, so that neither a huge exponent nor a long run of digits is rounded onto a
// tab or overflows into "not a number".
int tabNumberOfText(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    std::size_t at = 0;
    const auto more = [&] { return at < text.size(); };
    bool negative = false;
    if (more() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';

    // The significant digits, without leading zeros, and the power of ten they are scaled by.
    std::string_view wholePart, fractionPart;
    const std::size_t wholeStart = at;
    while (more() && isDigit(text[at]))
        ++at;
    wholePart = text.substr(wholeStart, at - wholeStart);
    if (more() && text[at] == '.') {
        const std::size_t fractionStart = ++at;
        while (more() && isDigit(text[at]))
            ++at;
        fractionPart = text.substr(fractionStart, at - fractionStart);
    }
    if (wholePart.empty() && fractionPart.empty())
        return notANumber;
    // The exponent saturates: any exponent beyond the digits' reach decides the same.
    constexpr long exponentLimit = 1'000'000;
    long exponent = 0;
    if (more() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (more() && (text[at] == '+' || text[at] == '-'))
            negativeExponent = text[at++] == '-';
        if (!more() || !isDigit(text[at]))
            return notANumber;
        for (; more() && isDigit(text[at]); ++at)
            exponent = std::min(exponent * 10 + (text[at] - '0'), exponentLimit);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (more())
        return notANumber;

    // The number is digits * 10^scale, digits without leading or trailing zeros.
    std::string digits;
    for (std::string_view part : {wholePart, fractionPart})
        digits.append(part);
    long scale = exponent - long(fractionPart.size());
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos)
        return 0;
    digits.erase(0, firstSignificant);
    while (digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    if (scale < 0)
        return noTab; // a fraction
    // An int has at most 10 digits.
    if (long(digits.size()) + scale > 10)
        return noTab;
    std::int64_t value = 0;
    for (char digit : digits)
        value = value * 10 + (digit - '0');
    for (long i = 0; i < scale; ++i)
        value *= 10;
    if (negative)
        value = -value;
    return value >= INT_MIN && value <= INT_MAX ? int(value) : noTab;
}

int tabNumberOfDouble(double value)
{
    const bool whole = std::isfinite(value) && std::trunc(value) == value;
    return whole && value >= double(INT_MIN) && value <= double(INT_MAX) ? int(value) : noTab;
}

} // namespace

int privateDataTabNumber(const QVariant& data)
{
    switch (data.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong value = data.toLongLong();
        return value >= INT_MIN && value <= INT_MAX ? int(value) : noTab;
    }
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong value = data.toULongLong();
        return value <= qulonglong(INT_MAX) ? int(value) : noTab;
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return tabNumberOfDouble(data.toDouble());
    case QMetaType::QString:
        return tabNumberOfText(data.toString().toStdString());
    case QMetaType::QByteArray: {
        const QByteArray bytes = data.toByteArray();
        return tabNumberOfText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    default:
        // A boolean, a character, an empty variant or anything else: no number.
        return notANumber;
    }
}

} // namespace NSTabCommon
