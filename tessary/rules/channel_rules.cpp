/*
 * Works out what the channel page may offer and show. Values in use are marked one by one, the
 * gaps become ranges, and the ranges become lists of first and last values. For channel types, a
 * search over the other shown channels finds who holds a type and index; the choice of a new index
 * is built on it. Apart from applyType, which changes the map it is given, these functions only
 * compute results.
 */
#include "tessary/rules/channel_rules.h"

#include <algorithm>
#include <array>

#include "tessary/fixture/fixture_vocabulary.h"

namespace fv = fixture_vocabulary;

namespace channel_rules {

// With entries 0-99 and 200-255 the result is the single range 100-199. Ignoring the second entry
// gives 100-255, so an entry being edited can keep its own values.
QList<ValueRange> freeRanges(const ChannelDefinition& channel, int ignoredEntry)
{
    std::array<bool, kDmxMax + 1> taken{};
    for (qsizetype i = 0; i < channel.functions.size(); ++i) {
        if (i == ignoredEntry)
            continue;
        const FunctionEntry& e = channel.functions[i];
        // Clamping keeps the array index in bounds for entries outside 0 to 255; an entry whose
        // last value is below its first marks nothing.
        for (int v = std::max(0, e.min); v <= std::min(kDmxMax, e.max); ++v)
            taken[static_cast<size_t>(v)] = true;
    }
    QList<ValueRange> free;
    for (int v = 0; v <= kDmxMax; ++v) {
        if (taken[static_cast<size_t>(v)])
            continue;
        if (!free.isEmpty() && free.back().last == v - 1)
            free.back().last = v;
        else
            free.append({v, v});
    }
    return free;
}

bool hasFreeValue(const ChannelDefinition& channel)
{
    return !freeRanges(channel).isEmpty();
}

QList<int> firstValueChoices(const QList<ValueRange>& free)
{
    QList<int> values;
    for (const ValueRange& r : free)
        for (int v = r.first; v <= r.last; ++v)
            values.append(v);
    return values;
}

QList<int> lastValueChoices(const QList<ValueRange>& free, int first)
{
    // Stopping at the end of the same range keeps a new entry from running over the next one: with
    // 100-199 free, first 150 offers 150 to 199.
    for (const ValueRange& r : free) {
        if (first >= r.first && first <= r.last)
            return defaultValueChoices(first, r.last);
    }
    return {};
}

QList<int> defaultValueChoices(int first, int last)
{
    QList<int> values;
    for (int v = first; v <= last; ++v)
        values.append(v);
    return values;
}

int middleDefault(int first, int last)
{
    // Rounds down for ordered values: 0 and 255 give 127, 10 and 13 give 11.
    return first + (last - first) / 2;
}

qsizetype insertPosition(const QList<FunctionEntry>& entries, const FunctionEntry& entry)
{
    // Relies on entries being in ascending order. Between 0-9 and 50-99, an entry 20-29 gets
    // position 1; one that overlaps an entry is not put before it.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].min > entry.max)
            return i;
    }
    return entries.size();
}

bool isSingleType(int type)
{
    return type == ChannelType::Pan || type == ChannelType::MicroPan || type == ChannelType::Tilt ||
           type == ChannelType::MicroTilt;
}

namespace {

// Types outside these two groups can repeat freely, so no channel ever holds them against another.
bool takesPart(int type)
{
    return isSingleType(type) || fv::channelTypeIndexRole(type) == fv::IndexRole::ChannelIndex;
}

template <typename Visit>
void forOtherShown(const ChannelMap& channels, int channel, int shownCount, Visit visit)
{
    // The map is sorted by number, so the walk skips keys below 1 and can stop at the first one
    // above the shown count.
    for (auto it = channels.lower_bound(1); it != channels.end() && it->first <= shownCount; ++it) {
        if (it->first != channel)
            visit(it->first, it->second);
    }
}

}  // namespace

int indexForNewType(const ChannelMap& channels, int channel, int type, int shownCount)
{
    if (fv::channelTypeIndexRole(type) != fv::IndexRole::ChannelIndex)
        return -1;
    const int maxIndex = fv::channelTypeMaxIndex(type);
    // If other channels hold 1 and 3, the result is 2. When all are used, the fallback 1 is an
    // index that channelHolding will report as taken.
    for (int index = 1; index <= maxIndex; ++index) {
        if (channelHolding(channels, channel, type, index, shownCount) == 0)
            return index;
    }
    return 1;
}

int channelHolding(const ChannelMap& channels, int channel, int type, int index, int shownCount)
{
    if (!takesPart(type))
        return 0;
    int holder = 0;
    forOtherShown(channels, channel, shownCount, [&](int number, const ChannelDefinition& other) {
        // The first match stays, so the lowest-numbered holder is returned. Single types match
        // whatever their index is.
        if (holder == 0 && other.type == type && (isSingleType(type) || other.index == index))
            holder = number;
    });
    return holder;
}

void applyType(ChannelMap& channels, int channel, int type, int index, int taken)
{
    // A channel that is its own holder is not cleared here; it is rebuilt below like any other,
    // losing its name and entries even if the type stays the same.
    if (taken != 0 && taken != channel)
        channels[taken] = ChannelDefinition{};
    ChannelDefinition& c = channels[channel];
    c = ChannelDefinition{};
    c.type = type;
    c.index = index;
}

RightPanel panelFor(int type)
{
    // Tested before the index role, so a type with both properties shows only the title.
    if (fv::channelTypeUsesFileNameHeading(type))
        return RightPanel::TitleOnly;
    if (fv::channelTypeIndexRole(type) == fv::IndexRole::ChannelIndex)
        return RightPanel::IndexPanel;
    return RightPanel::EntryList;
}

QString rightBoxTitle(int channel, int type)
{
    if (channel <= 0)
        return {};
    QString title = QStringLiteral("通道 %1").arg(channel);
    if (type >= ChannelType::kFirst && type <= ChannelType::kLast)
        title += QStringLiteral(" -- ") + fv::channelTypeLabel(type);
    return title;
}

QString entryCaption(const FunctionEntry& entry, const QString& name)
{
    // Three spaces are as wide as "(2)", which keeps the number columns aligned. Index 2 with 0,
    // 127, 255 reads "(2) 000----127----255".
    const QString index = entry.index >= 1 ? QStringLiteral("(%1)").arg(entry.index) : QStringLiteral("   ");
    return fv::functionKindLabel(entry.kind).rightJustified(6) + index +
           QString::asprintf(" %03d----%03d----%03d", entry.min, entry.defaultValue, entry.max) + name.rightJustified(10);
}

}  // namespace channel_rules
