#pragma once
#include <QList>
#include <QString>

#include <map>

#include "tessary/fixture/fixture_definition.h"

// Rules of the channel page: which DMX values are still free on a channel, which index a new
// channel type gets and which other channel it would take it from, and how entries are ordered
// and captioned.
namespace channel_rules {

inline constexpr int kMaxChannels = 50;
inline constexpr int kMaxEntryButtons = 30;
inline constexpr int kDmxMax = 255;

struct ValueRange {
    int first;
    int last;
    bool operator==(const ValueRange&) const = default;
};

// 0..255 minus [min, max] of every entry except `ignoredEntry` (the one being edited).
QList<ValueRange> freeRanges(const ChannelDefinition& channel, int ignoredEntry = -1);
bool hasFreeValue(const ChannelDefinition& channel);
QList<int> firstValueChoices(const QList<ValueRange>& free);
// From `first` to the end of the free range that holds it; empty when `first` is not free.
QList<int> lastValueChoices(const QList<ValueRange>& free, int first);
QList<int> defaultValueChoices(int first, int last);
int middleDefault(int first, int last);

// Where a new entry goes: before the first entry whose first value lies above its last value.
qsizetype insertPosition(const QList<FunctionEntry>& entries, const FunctionEntry& entry);

using ChannelMap = std::map<int, ChannelDefinition>;

// Types that a fixture holds once (pan, tilt and their fine channels).
bool isSingleType(int type);
// The index a channel gets when it takes `type`: the smallest one no other channel among
// 1..shownCount uses, 1 when all are used, -1 for types without a channel index.
int indexForNewType(const ChannelMap& channels, int channel, int type, int shownCount);
// The other channel among 1..shownCount that already holds (type, index), or 0.
int channelHolding(const ChannelMap& channels, int channel, int type, int index, int shownCount);
// Gives `channel` the type and index with no name and no entries; clears `taken` (when not 0).
void applyType(ChannelMap& channels, int channel, int type, int index, int taken);

enum class RightPanel { TitleOnly, IndexPanel, EntryList };
RightPanel panelFor(int type);
QString rightBoxTitle(int channel, int type);  // empty for channel 0
QString entryCaption(const FunctionEntry& entry, const QString& name);

}  // namespace channel_rules
