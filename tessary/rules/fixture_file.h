#pragma once
#include <QString>

#include "tessary/fixture/fixture_definition.h"

// Fixture-library files on disk. A save is whole or leaves the old file untouched; an open
// reads into a record of its own, so a failed open never touches the one being edited.
namespace fixture_file {

inline constexpr char kReadFailedMessage[] = "读取文件失败，文件格式不正确或者文件已损坏。";

struct SaveResult {
    bool ok = false;
    QString message;  // why the save failed
};
SaveResult save(const QString& path, const FixtureDefinition& fixture);

struct OpenResult {
    enum class Status { Ok, CannotOpen, BadFormat };
    Status status = Status::CannotOpen;
    QString message;
    FixtureDefinition fixture;
};
OpenResult open(const QString& path);

}  // namespace fixture_file
