/*
 * Checks the text typed into the lamp and group tables and converts between model names and
 * 1-based slot numbers. checkLampCell picks the check by column: names are measured as GBK bytes,
 * models are looked up in the caller's list, and numbers go through parseBoundedNumber. Nothing is
 * kept between calls, so the same model list has to be passed to the check and to the slot
 * conversions.
 */
#include "vantor/patch/lamp_rules.h"

#include "common/gbk_text.h"
#include "vantor/patch/patch_texts.h"

#include <algorithm>

namespace lamp_rules {

QStringList modelList(const QStringList& libraryNames)
{
    QStringList models;
    // With three library names, entries 1 to 3 are those names and the rest read "4#" to "20#";
    // names beyond the twentieth are dropped.
    for (int i = 1; i <= kModelEntries; ++i)
        models << (libraryNames.size() >= i ? libraryNames.at(i - 1) : QStringLiteral("%1#").arg(i));
    return models;
}

int slotOfModel(const QString& text, const QStringList& models)
{
    // indexOf gives -1 for an unknown text, which becomes 0; of two equal names the first slot
    // wins.
    return int(models.indexOf(text)) + 1;
}

QString modelOfSlot(int slot, const QStringList& models)
{
    return slot >= 1 && slot <= models.size() ? models.at(slot - 1) : QString();
}

std::optional<int> parseBoundedNumber(const QString& text, int max)
{
    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Testing after each digit keeps the value within `max` before the next multiplication, so
        // a text of any length cannot overflow. "70000" against 65535 stops at its fifth digit.
        if (value > max)
            return std::nullopt;
    }
    return int(value);
}

std::optional<Refusal> checkName(const QString& text)
{
    if (!gbk::canEncode(text))
        return Refusal{patch_texts::nameNotGbk().arg(text)};
    // The limit counts encoded bytes, not characters: 16 ASCII letters or 8 Chinese characters
    // fit.
    if (gbk::encode(text).size() > kNameBytes)
        return Refusal{patch_texts::nameTooLong()};
    return std::nullopt;
}

namespace {
// Digits the installer typed are refused with the range they left, anything else as no number.
std::optional<Refusal> checkNumber(const QString& text, int max, const QString& rangeText)
{
    if (parseBoundedNumber(text, max))
        return std::nullopt;
    const bool digits = std::all_of(text.begin(), text.end(),
                                    [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    // all_of is also true for an empty text, but that has already passed above as 0.
    if (digits)
        return Refusal{rangeText.arg(max)};
    return Refusal{patch_texts::enterDigits()};
}
}  // namespace

std::optional<Refusal> checkLampCell(LampColumn column, const QString& text, const QStringList& models)
{
    switch (column) {
    case LampColumn::Name:
        return checkName(text);
    case LampColumn::Model: {
        const QString trimmed = text.trimmed();
        if (!models.contains(trimmed))
            return Refusal{trimmed.isEmpty() ? QString() : patch_texts::wrongModel()};
        return std::nullopt;
    }
    case LampColumn::DmxStart:
        return checkNumber(text, kMaxDmxStart, patch_texts::dmxStartRange());
    case LampColumn::Channels:
        return checkNumber(text, kMaxChannels, patch_texts::channelsRange());
    default:
        return std::nullopt;
    }
}

}  // namespace lamp_rules
