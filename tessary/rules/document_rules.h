#pragma once
#include <QString>
#include <QStringList>

#include "tessary/fixture/fixture_definition.h"

// What tessary's window decides about its one document: whether anything that a file would hold
// has changed, where a save is proposed, what the title says.
namespace document_rules {

// The folder vantor lists fixture-library files from.
inline constexpr char kLibraryFolderName[] = "标准灯具库文件";
inline constexpr char kFallbackName[] = "file.dat";

// Whether a and b would be saved as the same file: the header, channels 1 to the channel count
// (a channel not yet created reads as an unset one) and their entries; channels above the count
// and the editor's default marks are not stored.
bool sameFileContent(const FixtureDefinition& a, const FixtureDefinition& b);

// Where vantor keeps its library folder, in the order they are tried: beside the programs (an
// install in one writable folder) or vantor's per-user data folder (an install under /usr).
QStringList libraryFolderCandidates(const QString& executableFolder, const QString& genericDataFolder);

// The current file while there is one; otherwise "<model>.dat" (file.dat when the model is
// empty or no safe file name) inside `libraryFolder` when it is known, a bare name when not.
QString proposedSavePath(const QString& currentFile, const QString& model, const QString& libraryFolder);

// "<file name> - <program caption>", the caption alone before the first save or open.
QString windowTitle(const QString& programCaption, const QString& currentFile);

}  // namespace document_rules
