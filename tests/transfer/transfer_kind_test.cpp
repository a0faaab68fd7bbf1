/*
 * Checks the fixed tables that describe each transfer kind: controller file number, highest index,
 * package section, follow-up kind, progress text and names on disk. The lookups hold no state, so
 * each test compares plain return values. Kinds of the same family share entries whichever way the
 * data goes, which is why the rows mix backups and loads.
 */
#include "vantor/transfer/transfer_kind.h"
#include "vantor/transfer/transfer_paths.h"

#include <gtest/gtest.h>

namespace {

using K = TransferKind;
using namespace transfer_paths;

TEST(TransferKinds, FileNumbersIndexesAndSectionsOfEveryFileKind)
{
    struct Row {
        K kind;
        int fileNo;
        int lastIndex;
        const char* section;
    };
    const Row rows[] = {
        {K::SceneEffectBackup, 17, 16, "SceneEffectLightFile"}, {K::SoundEffectLoad, 33, 10, "SoundControlEffectLightFile"},
        {K::RecordBackup, 20, 16, "RecordFile"},                {K::RecordTimeZoneLoad, 21, 16, "RecordTimeZoneFile"},
        {K::LampGroupConfigBackup, 2, 1, "LampGroupConfigFile"}, {K::LibraryLoad, 3, 20, "LightLibraryFile"},
        {K::SceneFigureBackup, 18, 1, "SceneFigureFile"},       {K::SoundFigureLoad, 34, 1, "SoundControlFigureFile"},
    };
    for (const Row& row : rows) {
        const FileKindInfo* info = fileKindInfo(row.kind);
        // Stops the test here on a null pointer, as the next lines dereference it.
        ASSERT_NE(info, nullptr) << int(row.kind);
        EXPECT_EQ(info->fileNo, row.fileNo);
        EXPECT_EQ(info->lastIndex, row.lastIndex);
        QByteArray field(row.section);
        // The section name fills a fixed 30-byte field padded with zeros: "RecordFile" is 10
        // characters and 20 zero bytes.
        field.resize(30, '\0');
        EXPECT_EQ(sectionNameField(row.kind), field);
    }
    // Kinds that do not move numbered files have no entry, so callers must handle null.
    EXPECT_EQ(fileKindInfo(K::ConfigLoad), nullptr);
    EXPECT_EQ(fileKindInfo(K::ReadLamps), nullptr);
}

TEST(TransferKinds, ChainsContinueOnlyTheGroupKinds)
{
    // A chain keeps its direction: a backup continues with a backup and a load with a load.
    EXPECT_EQ(chainedKind(K::LampGroupConfigBackup), K::SceneEffectBackup);
    EXPECT_EQ(chainedKind(K::LampGroupConfigLoad), K::SceneEffectLoad);
    EXPECT_EQ(chainedKind(K::RecordBackup), K::RecordTimeZoneBackup);
    EXPECT_EQ(chainedKind(K::RecordLoad), K::RecordTimeZoneLoad);
    EXPECT_EQ(chainedKind(K::SceneFigureBackup), K::SoundFigureBackup);
    EXPECT_EQ(chainedKind(K::SceneFigureLoad), K::SoundFigureLoad);
    // The second kind of a chain has no successor, so a chain ends after two kinds.
    for (K alone : {K::SceneEffectBackup, K::SoundEffectBackup, K::LibraryBackup, K::LibrarySlotLoad, K::RecordTimeZoneBackup})
        EXPECT_FALSE(chainedKind(alone).has_value());
}

TEST(TransferKinds, PerFileTexts)
{
    EXPECT_EQ(perFileProgressText(K::SceneEffectBackup, 3), QString::fromUtf8("正在备份场景效果灯-模式3的数据，请稍后..."));
    EXPECT_EQ(perFileProgressText(K::LibraryLoad, 12), QString::fromUtf8("正在加载灯库12的数据，请稍后..."));
    // A slot load shows the given name in place of the number 4.
    EXPECT_EQ(perFileProgressText(K::LibrarySlotLoad, 4, QString::fromUtf8("摇头")),
              QString::fromUtf8("正在加载摇头的数据，请稍后..."));
    // A kind with a single file leaves its index out of the text.
    EXPECT_EQ(perFileProgressText(K::LampGroupConfigBackup, 1), QString::fromUtf8("正在备份灯具分组配置数据，请稍后..."));
    EXPECT_EQ(perFileProgressText(K::SoundFigureLoad, 1), QString::fromUtf8("正在加载声控效果灯图形文件数据，请稍后..."));
}

TEST(TransferPaths, FolderFileNames)
{
    EXPECT_EQ(folderFileName(K::SceneEffectBackup, 10), QString::fromUtf8("场景效果灯-模式10.scn"));
    EXPECT_EQ(folderFileName(K::SoundEffectLoad, 2), QString::fromUtf8("声控效果灯-模式2.sdc"));
    EXPECT_EQ(folderFileName(K::RecordLoad, 16), QString::fromUtf8("录放-模式16.rcd"));
    EXPECT_EQ(folderFileName(K::RecordTimeZoneBackup, 1), QString::fromUtf8("录制时间块-模式1.rcd"));
    EXPECT_EQ(folderFileName(K::LampGroupConfigLoad, 1), QString::fromUtf8("灯库分组配置数据.lgp"));
    EXPECT_EQ(folderFileName(K::LibrarySlotLoad, 3, QStringLiteral("Beam")), QStringLiteral("Beam.dat"));
    // Whole-library backups have no name for a single file in a folder, and the result is empty.
    EXPECT_EQ(folderFileName(K::LibraryBackup, 3), QString());
    // Time blocks share the recordings' folder, and the group configuration shares that of the
    // scene effects, so both kinds of a chain end up side by side.
    EXPECT_TRUE(kindFolder(QStringLiteral("/p"), K::RecordTimeZoneLoad).endsWith(QString::fromUtf8("/录制数据")));
    EXPECT_TRUE(kindFolder(QStringLiteral("/p"), K::LampGroupConfigBackup).endsWith(QString::fromUtf8("/场景效果灯")));
}

TEST(TransferPaths, DefaultNames)
{
    // A fixed day keeps the expected names independent of the clock; the year is written with two
    // digits.
    const QDate day(2013, 12, 14);
    EXPECT_EQ(dateText(day), QStringLiteral("13-12-14"));
    EXPECT_EQ(defaultPackageName(PackageGroup::SceneEffect, 0xB3, day), QString::fromUtf8("RX-31场景效果灯13-12-14.scn"));
    EXPECT_EQ(defaultPackageName(PackageGroup::Figure, 0xBB, day), QString::fromUtf8("MV-10图形文件数据13-12-14.fig"));
    // Code 0x00 has no model name, so the package name starts without a prefix.
    EXPECT_EQ(defaultConfigPackageName(0x00, day), QString::fromUtf8("灯光-空调-中控13-12-14.kvo"));
    EXPECT_EQ(defaultConfigPackageName(0xB8, day), QString::fromUtf8("TX-53灯光-空调-中控13-12-14.kvo"));
    EXPECT_EQ(singleFileDefaultName(K::SoundEffectBackup, 3), QString::fromUtf8("声控效果灯-模式3.sdc"));
    EXPECT_EQ(modelName(0xBC), QString());
}

}  // namespace
