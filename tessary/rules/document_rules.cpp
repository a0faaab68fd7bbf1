/*
 * Compares two fixtures by what a file would store, and derives the folders, proposed path and
 * title for the document. The comparison checks the header first and then each counted channel,
 * normalised so that differences that are not stored drop out. The path and title functions work
 * on the strings given and do not look at the disk themselves.
 */
#include "tessary/rules/document_rules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

#include "common/safe_file_name.h"
#include "tessary/rules/channel_rules.h"

namespace document_rules {

namespace {

bool sameHeader(const FixtureDefinition& a, const FixtureDefinition& b)
{
    // The tie holds references, so nothing is copied. A header field missing from this list would
    // change without the document counting as modified.
    const auto fields = [](const FixtureDefinition& f) {
        return std::tie(f.typeText, f.manufacturer, f.lampType, f.channelCount, f.speedControlStyle, f.panAngle,
                        f.panSpeed, f.tiltAngle, f.tiltSpeed, f.beamCount, f.beam1Angle, f.beam1Type, f.beam2Angle,
                        f.beam2Type, f.beam3Angle, f.beam3Type);
    };
    return fields(a) == fields(b);
}

// Works on a copy, so clearing the default marks for the comparison leaves the fixture itself
// alone.
ChannelDefinition channelOrUnset(const FixtureDefinition& f, int number)
{
    const auto found = f.channels.find(number);
    ChannelDefinition channel = found == f.channels.end() ? ChannelDefinition{} : found->second;
    for (FunctionEntry& entry : channel.functions)
        entry.isDefault = false;
    return channel;
}

}  // namespace

bool sameFileContent(const FixtureDefinition& a, const FixtureDefinition& b)
{
    if (!sameHeader(a, b))
        return false;
    // A count above the limit cannot be saved; its channels need no comparing.
    const int counted = std::min(a.channelCount, channel_rules::kMaxChannels);
    for (int number = 1; number <= counted; ++number) {
        if (!(channelOrUnset(a, number) == channelOrUnset(b, number)))
            return false;
    }
    return true;
}

QStringList libraryFolderCandidates(const QString& executableFolder, const QString& genericDataFolder)
{
    const QString name = QString::fromUtf8(kLibraryFolderName);
    QStringList candidates{QDir(executableFolder).filePath(name)};
    // An empty data folder would otherwise produce a path relative to the working directory.
    if (!genericDataFolder.isEmpty())
        candidates.append(QDir(genericDataFolder).filePath(QStringLiteral("vantor/") + name));
    return candidates;
}

QString proposedSavePath(const QString& currentFile, const QString& model, const QString& libraryFolder)
{
    if (!currentFile.isEmpty())
        return currentFile;
    const QString trimmed = model.trimmed();
    // Trimmed before the test, so " X1 " becomes "X1.dat", while blanks alone fall back to the
    // fixed name.
    const QString name = !trimmed.isEmpty() && isSafeFileName(trimmed) ? trimmed + QStringLiteral(".dat")
                                                                          : QString::fromLatin1(kFallbackName);
    return libraryFolder.isEmpty() ? name : QDir(libraryFolder).filePath(name);
}

QString windowTitle(const QString& programCaption, const QString& currentFile)
{
    if (currentFile.isEmpty())
        return programCaption;
    // Both values go into one arg call, so a file name that contains "%2" is shown as it is.
    return QStringLiteral("%1 - %2").arg(QFileInfo(currentFile).fileName(), programCaption);
}

}  // namespace document_rules
