#pragma once
#include "sim/rdm/rdm_line.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace roomsim {

// Everything the controller keeps across a restart (and, with a state folder, across runs).
// Contents of files and configuration packets are opaque bytes.
struct ControllerState {
    // (file number, index) -> the file's bytes.
    std::map<std::pair<int, int>, QByteArray> files;
    // configuration part -> packet number (from 1) -> 512 payload bytes.
    std::map<int, std::map<int, QByteArray>> configParts;
    // Page records by name ("lamp/7", "scene-settings/3", ...); the owning module picks the
    // name and the layout.
    std::map<QString, QByteArray> records;
    // Fixture-library slot names as GBK bytes, slot 1 first.
    std::vector<QByteArray> libraryNames;
    // The serial rate the controller listens at after power-up, once the PC has set it.
    std::optional<int> storedPowerUpBaud;
    // The RDM fixtures on the DMX line: devices of their own, never saved with the controller.
    RdmLine rdmLine;

    QByteArray record(const QString& name) const;

    // The controller's state as delivered: empty files, the default configuration.
    static ControllerState factoryDefaults();
};

// Sizes of the configuration parts of a freshly formatted controller. Part 5 is not stored:
// it is packets 20 to 36 of part 1.
struct ConfigLayout {
    static constexpr int kParts[] = {1, 2, 3, 6};
    static int defaultPacketCount(int part);
    static constexpr int kRelabelledPart = 5;
    static constexpr int kRelabelledFirst = 20;
    static constexpr int kRelabelledLast = 36;
};

// Files the controller keeps, by file number: the valid indexes are 1 to lastIndex.
int lastFileIndex(int fileNo);  // 0 for an unknown file number

// Persistence in a folder: one file, written through a temporary file and a rename.
namespace state_file {
bool save(const ControllerState& state, const QString& folder, QString* error = nullptr);
// nullopt when there is no saved state; an unreadable file is reported in *error.
std::optional<ControllerState> load(const QString& folder, QString* error = nullptr);
QByteArray serialize(const ControllerState& state);
std::optional<ControllerState> deserialize(const QByteArray& bytes);
}  // namespace state_file

}  // namespace roomsim
