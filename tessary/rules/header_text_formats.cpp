#include "tessary/rules/header_text_formats.h"

#include <algorithm>
#include <cstdlib>

namespace header_text_formats {

namespace {

struct Pair {
    int high;
    int low;
};

Pair splitAt(const QString& text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return {atoiText(text), 0};
    return {atoiText(text.left(at)), atoiText(text.mid(at + 1))};
}

// Hundredths carry into and borrow from the high part; neither goes below zero.
Pair step(Pair value, int highDelta, int lowDelta)
{
    value.high += highDelta;
    value.low += lowDelta;
    if (value.low >= 100) {
        value.high += value.low / 100;
        value.low %= 100;
    } else if (value.low < 0) {
        if (value.high > 0) {
            value.high -= 1;
            value.low += 100;
        } else {
            value.low = 0;
        }
    }
    if (value.high < 0)
        value.high = 0;
    return value;
}

}  // namespace

int atoiText(const QString& text)
{
    return std::atoi(text.toLatin1().constData());
}

QString speedText(int hundredths)
{
    return QString::asprintf("%02ds%02d", hundredths / 100, hundredths % 100);
}

int speedValue(const QString& text)
{
    const Pair p = splitAt(text, u's');
    return p.high * 100 + p.low;
}

QString stepSpeed(const QString& text, int secondsDelta, int hundredthsDelta)
{
    const Pair p = step(splitAt(text, u's'), secondsDelta, hundredthsDelta);
    return QString::asprintf("%02ds%02d", p.high, p.low);
}

QString versionText(int whole, int hundredths)
{
    return QString::asprintf("%d.%02d", whole, hundredths);
}

QString stepVersion(const QString& text, int wholeDelta, int hundredthsDelta)
{
    const Pair before = splitAt(text, u'.');
    Pair p = step(before, wholeDelta, hundredthsDelta);
    // A step past the top leaves the version as it was rather than wrapping its hundredths.
    if (p.high > kMaxVersionWhole)
        p = {std::clamp(before.high, 0, kMaxVersionWhole), std::clamp(before.low, 0, 99)};
    return versionText(p.high, p.low);
}

TypeTextParts splitTypeText(const QString& typeText)
{
    const qsizetype v = typeText.lastIndexOf(u'V');
    if (v < 0)
        return {typeText, QStringLiteral("0.00")};
    // The character before the "V" is the "-" the page writes; a leading "V" has none.
    return {typeText.left(std::max<qsizetype>(0, v - 1)), typeText.mid(v + 1)};
}

QString joinTypeText(const QString& model, const QString& version)
{
    return model + QStringLiteral("-V") + version;
}

}  // namespace header_text_formats
