/*
 * Holds the table of file kinds and answers questions about them: direction, controller file
 * number, index range, PC names, texts and following kind. The other functions, apart from
 * `chainedKind`, look a kind up through `fileKindInfo` and treat null as "moves no files". The
 * table is constant, so the returned pointers stay valid for the whole run.
 */
#include "vantor/transfer/transfer_kind.h"

#include <array>

namespace {

using K = TransferKind;
using D = TransferDirection;

// Rows are found by their `kind`, so their order is free. Keep the array size equal to the number
// of rows: a spare row would be all zeros, and kind 0 is `ConfigLoad`, which would then look like
// a file kind. Package-only rows have no folder or name format. `LibrarySlotLoad` has a folder but
// no name format, because its file is named after the library.
const std::array<FileKindInfo, 18> kFileKinds = {{
    {K::SceneEffectBackup, D::Backup, 17, 16, "SceneEffectLightFile", "场景效果灯", "场景效果灯-模式%1%2", ".scn",
     "正在备份场景效果灯-模式%1的数据，请稍后...", false},
    {K::SceneEffectLoad, D::Load, 17, 16, "SceneEffectLightFile", "场景效果灯", "场景效果灯-模式%1%2", ".scn",
     "正在加载场景效果灯-模式%1的数据，请稍后...", false},
    {K::SoundEffectBackup, D::Backup, 33, 10, "SoundControlEffectLightFile", "声控效果灯", "声控效果灯-模式%1%2",
     ".sdc", "正在备份声控效果灯-模式%1的数据，请稍后...", false},
    {K::SoundEffectLoad, D::Load, 33, 10, "SoundControlEffectLightFile", "声控效果灯", "声控效果灯-模式%1%2", ".sdc",
     "正在加载声控效果灯-模式%1的数据，请稍后...", false},
    {K::RecordBackup, D::Backup, 20, 16, "RecordFile", "录制数据", "录放-模式%1%2", ".rcd",
     "正在备份录放-模式%1的数据，请稍后...", false},
    {K::RecordLoad, D::Load, 20, 16, "RecordFile", "录制数据", "录放-模式%1%2", ".rcd",
     "正在加载录放-模式%1的数据，请稍后...", false},
    {K::RecordTimeZoneBackup, D::Backup, 21, 16, "RecordTimeZoneFile", "录制数据", "录制时间块-模式%1%2", ".rcd",
     "正在备份录制时间块-模式%1的数据，请稍后...", false},
    {K::RecordTimeZoneLoad, D::Load, 21, 16, "RecordTimeZoneFile", "录制数据", "录制时间块-模式%1%2", ".rcd",
     "正在加载录制时间块-模式%1的数据，请稍后...", false},
    {K::LampGroupConfigLoad, D::Load, 2, 1, "LampGroupConfigFile", "场景效果灯", "灯库分组配置数据%2", ".lgp",
     "正在加载灯具分组配置数据，请稍后...", false},
    {K::LampGroupConfigBackup, D::Backup, 2, 1, "LampGroupConfigFile", "场景效果灯", "灯库分组配置数据%2", ".lgp",
     "正在备份灯具分组配置数据，请稍后...", false},
    {K::LibraryLoad, D::Load, 3, 20, "LightLibraryFile", nullptr, nullptr, ".llb", "正在加载灯库%1的数据，请稍后...",
     true},
    {K::LibrarySlotLoad, D::Load, 3, 20, nullptr, "标准灯具库文件", nullptr, ".dat", "正在加载%1的数据，请稍后...",
     false},
    {K::LibraryBackup, D::Backup, 3, 20, "LightLibraryFile", nullptr, nullptr, ".llb",
     "正在备份灯库%1的数据，请稍后...", true},
    {K::SceneFigureLoad, D::Load, 18, 1, "SceneFigureFile", nullptr, nullptr, ".fig",
     "正在加载场景效果灯图形文件数据，请稍后...", true},
    {K::SceneFigureBackup, D::Backup, 18, 1, "SceneFigureFile", nullptr, nullptr, ".fig",
     "正在备份场景效果灯图形文件数据，请稍后...", true},
    {K::SoundFigureLoad, D::Load, 34, 1, "SoundControlFigureFile", nullptr, nullptr, ".fig",
     "正在加载声控效果灯图形文件数据，请稍后...", true},
    {K::SoundFigureBackup, D::Backup, 34, 1, "SoundControlFigureFile", nullptr, nullptr, ".fig",
     "正在备份声控效果灯图形文件数据，请稍后...", true},
    // Kind 15 shares the library backup's texts; it moves no files of its own.
    {K::LibraryBackupAlias, D::Backup, 3, 20, "LightLibraryFile", nullptr, nullptr, ".llb",
     "正在备份灯库%1的数据，请稍后...", true},
}};

}  // namespace

const FileKindInfo* fileKindInfo(TransferKind kind)
{
    // Tested before the search because the table has a row for this kind. Callers get null, so it
    // is neither a backup kind nor a load kind.
    if (kind == TransferKind::LibraryBackupAlias)
        return nullptr;
    for (const FileKindInfo& info : kFileKinds) {
        if (info.kind == kind)
            return &info;
    }
    return nullptr;
}

bool isBackupKind(TransferKind kind)
{
    const FileKindInfo* info = fileKindInfo(kind);
    // False for a kind without file data, so "not a backup" does not mean "a load"; ask
    // `isLoadKind` for that.
    return info && info->direction == TransferDirection::Backup;
}

bool isLoadKind(TransferKind kind)
{
    const FileKindInfo* info = fileKindInfo(kind);
    return info && info->direction == TransferDirection::Load;
}

// The direction never changes along a chain, and each chain is one step long. `RecordBackup` runs
// indexes 1-16 of file 20, then `RecordTimeZoneBackup` runs 1-16 of file 21, for which this
// returns nothing and the job can end.
std::optional<TransferKind> chainedKind(TransferKind kind)
{
    switch (kind) {
    case K::LampGroupConfigBackup: return K::SceneEffectBackup;
    case K::LampGroupConfigLoad: return K::SceneEffectLoad;
    case K::RecordBackup: return K::RecordTimeZoneBackup;
    case K::RecordLoad: return K::RecordTimeZoneLoad;
    case K::SceneFigureBackup: return K::SoundFigureBackup;
    case K::SceneFigureLoad: return K::SoundFigureLoad;
    default: return std::nullopt;
    }
}

QString perFileProgressText(TransferKind kind, int fileIndex, const QString& libraryName)
{
    const FileKindInfo* info = fileKindInfo(kind);
    if (!info)
        return {};
    QString text = QString::fromUtf8(info->perFileText);
    // Texts for single-file kinds have no place for an index, and `arg` on a text without a marker
    // only logs a warning.
    if (!text.contains(QLatin1String("%1")))
        return text;
    // With index 3, a scene effect backup reads "正在备份场景效果灯-模式3的数据，请稍后...". The library name is
    // used for `LibrarySlotLoad` alone.
    return kind == K::LibrarySlotLoad ? text.arg(libraryName) : text.arg(fileIndex);
}

QByteArray sectionNameField(TransferKind kind)
{
    QByteArray field(30, '\0');
    const FileKindInfo* info = fileKindInfo(kind);
    if (info && info->sectionName) {
        const QByteArray name(info->sectionName);
        // Replaces as many bytes as it inserts, so the field stays 30 long: "SceneEffectLightFile"
        // takes 20 and leaves 10 zeros. The longest name in the table has 27 characters; one over
        // 30 would lengthen the field. Kinds without a name give 30 zeros.
        field.replace(0, name.size(), name);
    }
    return field;
}
