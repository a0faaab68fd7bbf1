/*
 * Decides which characters may enter a number box and whether the finished text is a valid number.
 * Typing is judged one character at a time by acceptsTyped(), and paste() runs its filtered text
 * through the same test. Both let unfinished forms such as "-" or "1e" stand, since more may
 * follow. validate() judges the whole text later and returns the first failure it meets, with its
 * message.
 */
#include "controls/numeric_edit_rules.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace numeric_edit_rules {

namespace {

bool isSign(QChar c)
{
    return c == u'+' || c == u'-';
}

bool isExponent(QChar c)
{
    return c == u'e' || c == u'E';
}

bool endsWithAnyOf(const QString& text, QStringView set)
{
    return !text.isEmpty() && set.contains(text.back());
}

bool startsWithAnyOf(const QString& text, QStringView set)
{
    return !text.isEmpty() && set.contains(text.front());
}

bool holdsExponent(const QString& text)
{
    return text.contains(u'e') || text.contains(u'E');
}

bool fullMatch(const QString& pattern, const QString& text)
{
    // Anchored, so "12x" cannot pass on its leading digits. An invalid pattern matches nothing.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.isValid() && re.match(text).hasMatch();
}

}  // namespace

bool acceptsTyped(QChar c, const QString& before, const QString& after, int decimalMode)
{
    const bool digit = c >= u'0' && c <= u'9';
    if (!digit && !isSign(c) && c != u'.' && !isExponent(c))
        return false;
    const QString result = before + c + after;
    if (result == u"." || result == u"e" || result == u"E")
        return false;

    // A sign fits at the start or right after the exponent letter, and a minus already present
    // blocks another sign: "-" is taken after "1e" but not after "-1e".
    if (isSign(c)) {
        return !(endsWithAnyOf(before, u"+-.0123456789") || startsWithAnyOf(after, u"+-.Ee") ||
                 before.contains(u'-') || after.contains(u'-'));
    }
    if (c == u'.') {
        return !(decimalMode == WholeNumbers || before.contains(u'.') || after.contains(u'.') ||
                 endsWithAnyOf(before, u"+-.Ee") || holdsExponent(before) || startsWithAnyOf(after, u"eE+-"));
    }
    // A digit typed between "1e" and "-3" would give "1e2-3".
    if (digit)
        return !startsWithAnyOf(after, u"+-");
    // One exponent at most, with no point to its right: "e" between "2" and "1.5" would give
    // "2e1.5".
    return !(holdsExponent(before) || holdsExponent(after) || endsWithAnyOf(before, u"+-.") || after.contains(u'.'));
}

QString filterPaste(const QString& clipboard, int decimalMode)
{
    QString kept;
    bool previousKept = false;
    for (QChar c : clipboard) {
        bool keep = isSign(c) || (c >= u'0' && c <= u'9') || isExponent(c);
        // Mode values other than the two named ones keep a point only directly after a kept
        // character.
        if (c == u'.')
            keep = decimalMode == AllowPoint || (decimalMode != WholeNumbers && previousKept);
        if (keep)
            kept += c;
        previousKept = keep;
    }
    return kept;
}

std::optional<PasteResult> paste(const QString& clipboard, const QString& before, const QString& after,
                                 int decimalMode, int maxLength)
{
    const QString filtered = filterPaste(clipboard, decimalMode);
    // The limit counts what filterPaste() left, before the loop below drops more.
    if (before.size() + filtered.size() + after.size() > maxLength)
        return std::nullopt;
    QString built = before;
    // Each character is tested against the text built so far, so "1.2.3" pasted into an empty box
    // becomes "1.23".
    for (QChar c : filtered) {
        if (acceptsTyped(c, built, after, decimalMode))
            built += c;
    }
    return PasteResult{built + after, static_cast<int>(built.size())};
}

QString emptyMessage()
{
    return QStringLiteral("数值不能为空，请输入数值。");
}

QString notANumberMessage()
{
    return QStringLiteral("请输入数字。");
}

QString rangeMessage(const Settings& s)
{
    const bool minClosed = s.rangeMode == ClosedOpen || s.rangeMode == ClosedClosed;
    const bool maxClosed = s.rangeMode == OpenClosed || s.rangeMode == ClosedClosed;
    // A closed lower and open upper bound of 0 and 100 reads "[0, 100)".
    return QStringLiteral("请输入") + (minClosed ? u'[' : u'(') + QString::asprintf("%g", double(s.minimum)) +
           QStringLiteral(", ") + QString::asprintf("%g", double(s.maximum)) + (maxClosed ? u']' : u')') +
           QStringLiteral("之间的数值。");
}

bool inRange(double value, const Settings& s)
{
    if (!std::isfinite(value))
        return false;
    const bool minClosed = s.rangeMode == ClosedOpen || s.rangeMode == ClosedClosed;
    const bool maxClosed = s.rangeMode == OpenClosed || s.rangeMode == ClosedClosed;
    const double lo = s.minimum;
    const double hi = s.maximum;
    return (minClosed ? value >= lo : value > lo) && (maxClosed ? value <= hi : value < hi);
}

Validation validate(const QString& text, const Settings& s, bool editable)
{
    const QString trimmed = text.trimmed();
    Validation v;
    if (!editable)
        return v;
    if (trimmed.isEmpty()) {
        if (!s.allowEmpty)
            v = {Failure::Empty, 0, emptyMessage()};
        return v;
    }
    // strtod() stops at the first character it cannot use, so "12x" gives 12 here and is refused
    // by the patterns below. The value is stored first, so a failed result carries it too.
    const double parsed = std::strtod(trimmed.toLatin1().constData(), nullptr);
    v.value = static_cast<float>(parsed);
    auto fail = [&](Failure f, const QString& message) {
        v.failure = f;
        v.message = message;
        return v;
    };

    QString checked = trimmed;
    if (fullMatch(QString::fromLatin1(kScientificPattern), trimmed) && holdsExponent(trimmed)) {
        // Checked before the rewrite, because "1e999" parses to infinity and would be reported as
        // not a number. Open bounds are left to inRange() at the end.
        if (!std::isfinite(parsed) || parsed < s.minimum || parsed > s.maximum)
            return fail(Failure::OutOfRange, rangeMessage(s));
        // Exponent text is rewritten as a plain decimal for both patterns: "1.5e2" is tested as
        // "150.000000".
        checked = QString::asprintf("%f", parsed);
    }
    if (!fullMatch(QString::fromLatin1(kPlainPattern), checked))
        return fail(Failure::NotANumber, notANumberMessage());
    // The form is tested before the range, so a plain number that fails both gets the pattern
    // message.
    if (!fullMatch(s.valuePattern, checked))
        return fail(Failure::Pattern, s.patternMessage);
    if (!inRange(parsed, s))
        return fail(Failure::OutOfRange, rangeMessage(s));
    return v;
}

}  // namespace numeric_edit_rules
