#pragma once
#include "vantor/transfer/transfer_kind.h"

#include <QDate>
#include <QString>

#include <cstdint>

// Where PC copies of controller files live and what they are called.
namespace transfer_paths {

// The kind's folder-mode folder under the program's folder; empty for package-only kinds.
QString kindFolder(const QString& programFolder, TransferKind kind);
// Folder-mode file name of one index ("场景效果灯-模式10.scn"); for kind 13 the library name
// with ".dat". Empty when the kind has no folder files.
QString folderFileName(TransferKind kind, int fileIndex, const QString& libraryName = {});
// Whether a library name can name its file in the library folder: the one check of the library
// manager (before anything is sent) and of the library load.
bool isLibraryFileName(const QString& libraryName);

QString modelName(std::uint8_t modelCode);
// "%y-%m-%d": 13-12-14 for 14 December 2013.
QString dateText(const QDate& date);

enum class PackageGroup { SceneEffect, SoundEffect, Recording, Library, Figure };
// Default package name: model name + group word + date + extension.
QString defaultPackageName(PackageGroup group, std::uint8_t modelCode, const QDate& date);
QString packageExtension(PackageGroup group);
// "%s灯光-空调-中控%s.kvo"
QString defaultConfigPackageName(std::uint8_t modelCode, const QDate& date);
// The single-file default of the program pages: "场景效果灯-模式3.scn" / "声控效果灯-模式3.sdc".
QString singleFileDefaultName(TransferKind kind, int mode);

}  // namespace transfer_paths
