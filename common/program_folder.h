#pragma once
#include <QString>

// "The program's folder": where the text log, the fixture-library folder, the figure folders and
// the per-mode backup folders live. It is the executable's folder when that is writable (a
// portable install), otherwise the per-user data folder (an install under /usr).
namespace program_folder {

// The rule itself, kept apart from the file system so it can be checked with a table.
QString choose(const QString& executableFolder, bool executableFolderWritable, const QString& userDataFolder);

// The folder for this process, without a trailing separator; created when missing.
QString path();

}  // namespace program_folder
