#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// What the lamp and group tables accept in a cell, and what a lamp row turns into on the wire.
namespace lamp_rules {

inline constexpr int kNameBytes = 16;
inline constexpr int kModelEntries = 20;
inline constexpr int kMaxDmxStart = 65535;
inline constexpr int kMaxChannels = 255;
// The last address of a DMX line: what an RDM fixture reports beyond it is not an address.
inline constexpr int kLastDmxAddress = 512;
// Longest text the numeric editors take (70000 still reaches the check and is refused).
inline constexpr int kDmxStartDigits = 5;
inline constexpr int kChannelDigits = 3;

enum class LampColumn { Id = 1, Enabled, Name, Model, DmxStart, Channels, Remark };

// Entry i (1..20) is library name i when the list has that many names, otherwise "i#".
QStringList modelList(const QStringList& libraryNames);
// The 1-based entry that `text` names, 0 when none.
int slotOfModel(const QString& text, const QStringList& models);
// Column 4's text for a slot; empty outside 1..20.
QString modelOfSlot(int slot, const QStringList& models);

// Empty when the text may stand in the cell; otherwise the message to show (which may itself be
// empty: an empty model is refused silently).
struct Refusal {
    QString message;
};
std::optional<Refusal> checkLampCell(LampColumn column, const QString& text, const QStringList& models);
// The group table's name column.
std::optional<Refusal> checkName(const QString& text);
// Digits only and at most `max`; an empty text reads as 0. nullopt otherwise.
std::optional<int> parseBoundedNumber(const QString& text, int max);

}  // namespace lamp_rules
