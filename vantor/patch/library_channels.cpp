/*
 * Looks up the channel count of each named slot in its library file and leaves out a name whose
 * file fails any step, so a name absent from the result means "unknown", not zero channels.
 */
#include "vantor/patch/library_channels.h"

#include "tessary/fixture/fixture_library_reader.h"
#include "vantor/transfer/transfer_paths.h"

#include <QDir>
#include <QFile>

namespace library_channels {

namespace {
// A library file is one short line; anything far longer is not one.
constexpr qint64 kLongestFile = 1 << 20;
}  // namespace

QMap<QString, Known> readCounts(const QString& folder, const QStringList& slotNames)
{
    QMap<QString, Known> counts;
    if (folder.isEmpty())
        return counts;
    for (const QString& name : slotNames) {
        // A name used by two slots needs only one successful read, and the name is checked before
        // it becomes part of a path.
        if (name.isEmpty() || counts.contains(name) || !transfer_paths::isLibraryFileName(name))
            continue;
        QFile file(QDir(folder).filePath(name + QStringLiteral(".dat")));
        // The size is tested before readAll, so an oversized file is never loaded into memory.
        if (!file.open(QIODevice::ReadOnly) || file.size() > kLongestFile)
            continue;
        FixtureDefinition fixture;
        if (!FixtureLibraryReader::read(file.readAll(), fixture) || fixture.channelCount < 1)
            continue;
        counts.insert(name, Known{fixture.channelCount, file.fileName()});
    }
    return counts;
}

}  // namespace library_channels
