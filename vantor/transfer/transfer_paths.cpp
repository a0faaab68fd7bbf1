/*
 * Works out folder and file names for PC copies, without touching the disk. Folder-mode names come
 * from the kind table, while package names are put together from model, group word, date and
 * extension. An empty string means there is no such name, so callers must test for it before
 * opening a file.
 */
#include "vantor/transfer/transfer_paths.h"

#include "common/safe_file_name.h"

#include <QDir>

namespace transfer_paths {

bool isLibraryFileName(const QString& libraryName)
{
    // Both forms must pass, since the name is used with ".dat" added when the file is looked up.
    return isSafeFileName(libraryName) && isSafeFileName(libraryName + QStringLiteral(".dat"));
}

QString kindFolder(const QString& programFolder, TransferKind kind)
{
    const FileKindInfo* info = fileKindInfo(kind);
    if (!info || !info->folder)
        return {};
    return QDir(programFolder).filePath(QString::fromUtf8(info->folder));
}

QString folderFileName(TransferKind kind, int fileIndex, const QString& libraryName)
{
    const FileKindInfo* info = fileKindInfo(kind);
    if (!info || !info->folder)
        return {};
    const QString extension = QString::fromUtf8(info->extension);
    // Must come before the format is read, as this kind's `nameFormat` is null.
    if (kind == TransferKind::LibrarySlotLoad)
        return libraryName + extension;
    const QString format = QString::fromUtf8(info->nameFormat);
    // `arg` fills the lowest marker left. For "灯库分组配置数据%2" an index would land in the place of the
    // extension, so only the extension is given: "灯库分组配置数据.lgp".
    if (format.contains(QLatin1String("%1")))
        return format.arg(fileIndex).arg(extension);
    return format.arg(extension);
}

QString modelName(std::uint8_t modelCode)
{
    static const char* const kNames[] = {"RX-31", "RX-32", "RX-33", "TX-51", "TX-52",
                                         "TX-53", "TX-54", "TX-55", "MV-10"};
    // The range must match the nine names: 0xB3 is entry 0, 0xB6 entry 3, 0xBB entry 8.
    if (modelCode >= 0xB3 && modelCode <= 0xBB)
        return QString::fromLatin1(kNames[modelCode - 0xB3]);
    return {};
}

QString dateText(const QDate& date)
{
    // In Qt formats capital MM is the month; mm would mean minutes.
    return date.toString(QStringLiteral("yy-MM-dd"));
}

QString packageExtension(PackageGroup group)
{
    // These repeat extensions from the kind table, so change both together.
    switch (group) {
    case PackageGroup::SceneEffect: return QStringLiteral(".scn");
    case PackageGroup::SoundEffect: return QStringLiteral(".sdc");
    case PackageGroup::Recording: return QStringLiteral(".rcd");
    case PackageGroup::Library: return QStringLiteral(".llb");
    case PackageGroup::Figure: return QStringLiteral(".fig");
    }
    return {};
}

QString defaultPackageName(PackageGroup group, std::uint8_t modelCode, const QDate& date)
{
    const char* word = "";
    switch (group) {
    case PackageGroup::SceneEffect: word = "场景效果灯"; break;
    case PackageGroup::SoundEffect: word = "声控效果灯"; break;
    case PackageGroup::Recording: word = "录制数据"; break;
    case PackageGroup::Library: word = "灯库数据"; break;
    case PackageGroup::Figure: word = "图形文件数据"; break;
    }
    // An unknown model code adds nothing, and the name starts with the group word.
    return modelName(modelCode) + QString::fromUtf8(word) + dateText(date) + packageExtension(group);
}

QString defaultConfigPackageName(std::uint8_t modelCode, const QDate& date)
{
    return modelName(modelCode) + QString::fromUtf8("灯光-空调-中控") + dateText(date) + QStringLiteral(".kvo");
}

QString singleFileDefaultName(TransferKind kind, int mode)
{
    const bool sound = kind == TransferKind::SoundEffectBackup || kind == TransferKind::SoundEffectLoad;
    // Load and backup share one name format, so the backup row serves both. A kind that is not
    // sound control gets the scene effect name.
    return folderFileName(sound ? TransferKind::SoundEffectBackup : TransferKind::SceneEffectBackup, mode);
}

}  // namespace transfer_paths
