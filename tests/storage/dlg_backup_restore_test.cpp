/*
 * Drives the backup and restore page by clicking its buttons and checks what it asks, reports,
 * saves and sends. Each test builds its own PageRig, whose dialogs object supplies prepared
 * answers and file choices and records the questions, filters, messages and results. Those answers
 * have to be set before the click that uses them. Data commands work against the rig's controller,
 * whose packets collect in sentToController, while the image commands work on a separate USB
 * storage with its own contents. Files are written to the rig's folder and read back from there
 * for comparison.
 */
#include "page_rig.h"
#include "vantor/storage/usb_storage_texts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>

#include <QTest>

#include <gtest/gtest.h>

namespace {

using P = CDlgBackupRestore;

// Gives an empty array both for an empty file and for one that cannot be opened, so a caller that
// needs a real file has to check the size too.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool checked(PageRig& rig, int id)
{
    return rig.page->button(id)->isChecked();
}

// The heading is left out on purpose: it stays on show when the section is folded away, and the
// tests check it separately.
const int kAdvancedControls[] = {1377, 1378, 1379, 1380, 1381, 1382, 1383, 1384, 1543, 1544,
                                 1545, 1600, 1601, 1602, 1603, 1439, 1440};

TEST(BackupRestorePage, StartsWithLightsAndOnePackageAndTheAdvancedSectionHidden)
{
    PageRig rig;
    EXPECT_TRUE(checked(rig, P::IdSelectLights));
    EXPECT_TRUE(checked(rig, P::IdSinglePackage));
    EXPECT_FALSE(checked(rig, P::IdSeveralFiles));
    // isHidden() tells the control's own state and does not depend on whether the page itself is
    // on screen.
    for (int id : kAdvancedControls)
        EXPECT_TRUE(rig.page->control(id)->isHidden()) << id;
    EXPECT_FALSE(rig.page->control(P::IdAdvancedHeading)->isHidden());
}

TEST(BackupRestorePage, EllipsisShowsAndHidesTheAdvancedSection)
{
    PageRig rig;
    ASSERT_TRUE(rig.page->control(P::IdAdvancedToggle)->isEnabled());
    rig.click(P::IdAdvancedToggle);
    for (int id : kAdvancedControls)
        EXPECT_FALSE(rig.page->control(id)->isHidden()) << id;
    rig.click(P::IdAdvancedToggle);
    for (int id : kAdvancedControls)
        EXPECT_TRUE(rig.page->control(id)->isHidden()) << id;
    EXPECT_FALSE(rig.page->control(P::IdAdvancedHeading)->isHidden());
}

TEST(BackupRestorePage, DataCommandsFollowTheConnection)
{
    PageRig rig;
    // Among the advanced buttons, 1383 and 1384, which load and back up the figures, are not here
    // but in the list below: they stay enabled without a connection.
    const int followers[] = {1371, 1372, 1377, 1378, 1379, 1380, 1381, 1382, 1543, 1544,
                             1436, 1435, 1434, 1690, 1439, 1440};
    const int alwaysOn[] = {1383, 1384, 1611, 1612, 1614, 1615, 1609, 1373};
    // Disconnected first and connected afterwards, so the followers are seen to change both ways
    // and not just to keep their starting state.
    rig.page->setConnected(false);
    for (int id : followers)
        EXPECT_FALSE(rig.page->control(id)->isEnabled()) << id;
    for (int id : alwaysOn)
        EXPECT_TRUE(rig.page->control(id)->isEnabled()) << id;
    rig.page->setConnected(true);
    for (int id : followers)
        EXPECT_TRUE(rig.page->control(id)->isEnabled()) << id;
}

TEST(BackupRestorePage, ConfigurationBackupThenLoadAgainstTheController)
{
    PageRig rig;
    const QString path = rig.folder.filePath("config.kvo");
    rig.dialogs->files = {path};
    rig.click(P::IdConfigBackup);

    EXPECT_EQ(rig.dialogs->defaultNames, QStringList{QStringLiteral("RX-31灯光-空调-中控13-12-14.kvo")});
    EXPECT_EQ(rig.dialogs->filters, QStringList{QStringLiteral("文件 (*.kvo)|*.kvo")});
    EXPECT_EQ(rig.dialogs->results, QStringList{QStringLiteral("备份完成")});
    const QByteArray package = contents(path);
    // Needed before the remainder check, since an empty file would also give 0 % 527 == 0.
    ASSERT_GT(package.size(), 0);
    EXPECT_EQ(package.size() % 527, 0);

    // Selects all parts for the load; the packet check at the end depends on it.
    rig.page->button(P::IdSelectAll)->setChecked(true);
    rig.dialogs->files = {path};
    // Filters and packets of the backup are cleared so that the checks below see only those of the
    // load.
    rig.dialogs->filters.clear();
    rig.sentToController.clear();
    rig.click(P::IdConfigLoad);
    EXPECT_EQ(rig.dialogs->questions.back(), QStringLiteral("下载配置将覆盖原有配置，是否确定下载？"));
    EXPECT_EQ(rig.dialogs->filters, QStringList{QStringLiteral("系统配置文件 KVO File(*.kvo)|*.kvo")});
    EXPECT_EQ(rig.dialogs->results.back(), QStringLiteral("加载完成"));
    // "全部" sends part 5 too: stored packets of part 1 relabelled.
    const bool sentPart5 = std::any_of(rig.sentToController.begin(), rig.sentToController.end(),
                                       [](const QByteArray& p) { return p.size() == 527 && uchar(p[8]) == 5; });
    EXPECT_TRUE(sentPart5);
}

TEST(BackupRestorePage, LoadDeclinedOrFileCancelledStartsNothing)
{
    PageRig rig;
    // With the question declined, the page must not even get to the file dialog.
    rig.dialogs->answerYes = false;
    rig.click(P::IdConfigLoad);
    EXPECT_TRUE(rig.dialogs->filters.isEmpty());
    // Now the question is accepted, but no file is prepared, which the rig treats as a cancelled
    // file dialog.
    rig.dialogs->answerYes = true;
    rig.click(P::IdConfigLoad);  // no file chosen
    EXPECT_EQ(rig.dialogs->progressRuns, 0);
    EXPECT_TRUE(rig.sentToController.empty());
}

// One advanced group: its two buttons, the file name and filter offered, and the number of
// sections its package must contain.
struct GroupCase {
    const char* name;
    int backupId;
    int loadId;
    const char* defaultName;
    const char* filter;
    // Counted in the saved package as runs of twenty 0xBB bytes.
    int sections;
};

class BackupRestoreGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(BackupRestoreGroups, PackageBackupAndLoadThroughEachAdvancedButton)
{
    PageRig rig;
    rig.click(P::IdAdvancedToggle);
    const QString path = rig.folder.filePath(QStringLiteral("group.pkg"));
    rig.dialogs->files = {path};
    rig.click(GetParam().backupId);

    EXPECT_EQ(rig.dialogs->defaultNames, QStringList{QString::fromUtf8(GetParam().defaultName)});
    EXPECT_EQ(rig.dialogs->filters, QStringList{QString::fromUtf8(GetParam().filter)});
    ASSERT_EQ(rig.dialogs->results, QStringList{QStringLiteral("备份完成")});
    const QByteArray package = contents(path);
    // QByteArray::count() counts overlapping matches, so each run has to be exactly 20 bytes long:
    // a run of 21 would count twice.
    EXPECT_EQ(package.count(QByteArray(20, '\xBB')), GetParam().sections);

    // The file just saved is the one loaded, so the load is tested on a package the page itself
    // produced.
    rig.dialogs->files = {path};
    rig.click(GetParam().loadId);
    EXPECT_EQ(rig.dialogs->results.back(), QStringLiteral("加载完成"));
    EXPECT_EQ(rig.dialogs->filters.back(), QString::fromUtf8(GetParam().filter));
}

// Mind the order of the ids: for the library the lower one is the backup, for the other four it is
// the load. The case names become part of the test names, where googletest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Groups, BackupRestoreGroups,
    ::testing::Values(GroupCase{"library", 1377, 1378, "RX-31灯库数据13-12-14.llb", "文件 (*.llb)|*.llb", 1},
                      GroupCase{"figures", 1384, 1383, "RX-31图形文件数据13-12-14.fig", "文件 (*.fig)|*.fig", 2},
                      GroupCase{"scene", 1382, 1381, "RX-31场景效果灯13-12-14.scn", "文件 (*.scn)|*.scn", 2},
                      GroupCase{"recording", 1380, 1379, "RX-31录制数据13-12-14.rcd", "文件 (*.rcd)|*.rcd", 2},
                      GroupCase{"sound", 1544, 1543, "RX-31声控效果灯13-12-14.sdc", "文件 (*.sdc)|*.sdc", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackupRestorePage, SeveralFilesBackUpIntoTheKindsFolderAfterAsking)
{
    PageRig rig;
    rig.click(P::IdAdvancedToggle);
    rig.page->button(P::IdSeveralFiles)->setChecked(true);
    // The 3 in this key comes back as 模式3 in the file name checked below.
    rig.controller.state().files[{33, 3}] = QByteArray("mode three");
    rig.click(P::IdSoundBackup);

    EXPECT_EQ(rig.dialogs->questions, QStringList{QStringLiteral("备份数据将覆盖原有文件，是否继续？")});
    // In this mode the page works out the folder and names itself, so no file dialog may open. The
    // overwrite question takes its place.
    EXPECT_TRUE(rig.dialogs->filters.isEmpty());
    EXPECT_EQ(rig.dialogs->results, QStringList{QStringLiteral("备份完成")});
    EXPECT_EQ(contents(rig.folder.filePath(QStringLiteral("声控效果灯/声控效果灯-模式3.sdc"))), QByteArray("mode three"));
}

TEST(BackupRestorePage, FolderThatCannotBeMadeIsReported)
{
    PageRig rig;
    // A plain file where the program's folder should be: nothing can be created under it.
    const QString blocker = rig.folder.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Creating a folder below a plain file fails on every platform, without any need to change
    // permissions.
    rig.engine.setProgramFolder(blocker);
    rig.page->button(P::IdSeveralFiles)->setChecked(true);
    const QString folder = QDir(blocker).filePath(QStringLiteral("录制数据"));

    rig.click(P::IdRecordBackup);
    // Has to be an assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(rig.dialogs->told.size(), 1);
    EXPECT_TRUE(rig.dialogs->told[0].startsWith(QStringLiteral("提示|创建文件夹"))) << rig.dialogs->told[0].toStdString();
    EXPECT_TRUE(rig.dialogs->told[0].endsWith(QStringLiteral("失败。")));
    EXPECT_TRUE(rig.dialogs->told[0].contains(QStringLiteral("录制数据")));

    rig.dialogs->told.clear();
    rig.click(P::IdRecordLoad);
    // The load reports twice: first that the folder could not be created, then that there is no
    // folder to load from. The backup above stops after the first message.
    ASSERT_EQ(rig.dialogs->told.size(), 2);
    EXPECT_TRUE(rig.dialogs->told[0].contains(QStringLiteral("创建文件夹")));
    EXPECT_EQ(rig.dialogs->told[1], QStringLiteral("提示|没有找到文件所在文件夹。"));
    EXPECT_EQ(rig.dialogs->progressRuns, 0);
}

TEST(BackupRestorePage, UnknownModelLeavesTheNameWithoutModel)
{
    // A model code without a known name: the suggested file name simply lacks the RX-31 prefix.
    PageRig rig(0x42);
    rig.click(P::IdConfigBackup);  // cancelled in the file dialog
    EXPECT_EQ(rig.dialogs->defaultNames, QStringList{QStringLiteral("灯光-空调-中控13-12-14.kvo")});
    EXPECT_EQ(rig.dialogs->progressRuns, 0);
}

TEST(BackupRestorePage, FormatAnsweredNoSendsNothing)
{
    PageRig rig;
    rig.dialogs->answerYes = false;
    rig.click(P::IdFormat);
    EXPECT_EQ(rig.dialogs->questions, QStringList{QStringLiteral("将要格式化控制器所有数据，是否继续?")});
    // The size is asserted first because back() on an empty container is undefined.
    ASSERT_EQ(rig.dialogs->preselections.size(), 1u);
    EXPECT_EQ(rig.dialogs->preselections.back(), UserPrompts::Preselected::No) << "Enter must not format";
    EXPECT_TRUE(rig.sentToController.empty());
    EXPECT_TRUE(rig.dialogs->waits.isEmpty());
}

TEST(BackupRestorePage, FormatClearsTheControllerAndItsAnswerClosesTheWait)
{
    PageRig rig;
    // Gives the format something to erase, so that the last check does not hold from the start.
    rig.controller.state().files[{17, 4}] = QByteArray("scene program");
    rig.click(P::IdFormat);

    ASSERT_EQ(rig.sentToController.size(), 1u);
    // Compares just the first ten bytes: a six-byte head followed by four fixed bytes.
    EXPECT_EQ(rig.sentToController[0].left(10), QByteArray::fromHex("fa1464b30800") + QByteArray::fromHex("4b564c47"));
    EXPECT_EQ(rig.dialogs->waits, QStringList{QStringLiteral("系统格式化|正在进行系统格式化，请稍后...")});
    EXPECT_TRUE(rig.dialogs->waitClosed);
    // make_pair is used because the preprocessor would split a braced {17, 4} at its comma into
    // two macro arguments. Indexing also yields an empty entry when the key is gone, so a removed
    // file and an emptied one both pass.
    EXPECT_TRUE(rig.controller.state().files[std::make_pair(17, 4)].isEmpty());
}

TEST(BackupRestorePage, FormatWithoutAnswerWaitsUntilTheUserCloses)
{
    PageRig rig;
    // The controller receives the packet but does not answer.
    rig.silent = true;
    // Limits how long the rig's wait dialog holds out, as nothing else would end it here.
    rig.dialogs->waitPatienceMs = 5000;
    rig.click(P::IdFormat);
    EXPECT_EQ(rig.dialogs->waits.size(), 1);
    EXPECT_FALSE(rig.dialogs->waitClosed);
    EXPECT_EQ(rig.sentToController.size(), 1u);  // nothing resent
}

// ---- The controller's storage image over USB ----

TEST(BackupRestorePage, ImageCommandsNeedAnOpenDeviceAndOpenNoFileDialog)
{
    PageRig rig;
    rig.click(P::IdRestoreImage);
    rig.click(P::IdBackupImage);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rig.dialogs->told, (QStringList{QStringLiteral("提示|请先打开设备。"), QStringLiteral("提示|请先打开设备。")}));
    EXPECT_TRUE(rig.dialogs->filters.isEmpty());
}

TEST(BackupRestorePage, OpeningWithoutTheDeviceSaysItWasNotFound)
{
    // The last argument leaves the USB device out, so opening must fail with NotFound.
    PageRig rig(0xB3, 0, false);
    rig.click(P::IdOpenDevice);
    ASSERT_EQ(rig.dialogs->told.size(), 1);
    // Built from the page's own text table, so rewording the message there does not break this
    // test.
    EXPECT_EQ(rig.dialogs->told.front(), QStringLiteral("提示|") + usb_texts::openMessage(UsbStorageDevice::OpenResult::NotFound));
    rig.click(P::IdCloseDevice);
    // After the failed opening there must be nothing to close, and the page says so.
    EXPECT_EQ(rig.dialogs->told.back(), QStringLiteral("提示|无打开的设备!"));
}

TEST(BackupRestorePage, ImageBackupAndRestoreThroughThePage)
{
    PageRig rig(0xB3, 5000);
    rig.click(P::IdOpenDevice);
    EXPECT_EQ(rig.dialogs->told.back(), QStringLiteral("提示|打开设备成功!\n"));
    // Taken before any command runs; both the saved file and the restored storage are compared
    // with it.
    const QByteArray original = rig.usbStorage->image();

    const QString path = rig.folder.filePath(QStringLiteral("flash.bin"));
    rig.dialogs->files = {path};
    rig.click(P::IdBackupImage);
    EXPECT_EQ(rig.dialogs->filters.back(), QStringLiteral("文件 (*.bin)|*.bin"));
    EXPECT_EQ(rig.dialogs->results, QStringList{QStringLiteral("备份控制器设备数据完成")});
    EXPECT_EQ(contents(path), original);

    // Overwritten with zeros in between, so that the final comparison rests on what the restore
    // wrote and not on contents left in place.
    rig.usbStorage->setImage(QByteArray(5000, '\0'));
    rig.dialogs->files = {path};
    rig.click(P::IdRestoreImage);
    EXPECT_EQ(rig.dialogs->results.back(), QStringLiteral("还原数据到控制器完成"));
    EXPECT_EQ(rig.progress.operation(), 30);
    EXPECT_EQ(rig.usbStorage->image(), original);

    rig.click(P::IdCloseDevice);
    // The worker may still be letting go of the device after the result: the close then comes later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.dialogs->told.back() == QStringLiteral("提示|关闭设备成功!"); }, 20000))
        << rig.dialogs->told.back().toStdString();
}

TEST(BackupRestorePage, ImageTooLargeIsRefusedWithTheDialogClosedAndFlashUntouched)
{
    // The storage holds 4096 bytes and the file below 8192, twice as much.
    PageRig rig(0xB3, 4096);
    rig.click(P::IdOpenDevice);
    const QByteArray before = rig.usbStorage->image();
    const QString path = rig.folder.filePath(QStringLiteral("big.bin"));
    {
        // The block ends before the click so that QFile's destructor flushes and closes the file;
        // otherwise the page might read it incomplete.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x33'));
    }
    rig.dialogs->files = {path};
    rig.click(P::IdRestoreImage);
    // Here the progress dialog had already opened and must be closed again without a result,
    // unlike the empty file in the next test, which is refused before any progress starts.
    EXPECT_TRUE(rig.dialogs->progressClosed);
    EXPECT_TRUE(rig.dialogs->results.isEmpty());
    EXPECT_EQ(rig.dialogs->told.back(), QStringLiteral("提示|") + usb_texts::kImageTooLarge);
    EXPECT_EQ(rig.usbStorage->image(), before);
    EXPECT_EQ(rig.usbStorage->commandCount(0), 0);
}

TEST(BackupRestorePage, EmptyOrMissingImageIsRefusedBeforeTheWorkerStarts)
{
    PageRig rig;
    rig.click(P::IdOpenDevice);
    const QString empty = rig.folder.filePath(QStringLiteral("empty.bin"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The two entries serve the two restore clicks in order: first the empty file, then the one
    // that does not exist.
    rig.dialogs->files = {empty, rig.folder.filePath(QStringLiteral("missing.bin"))};
    rig.click(P::IdRestoreImage);
    rig.click(P::IdRestoreImage);
    EXPECT_EQ(rig.dialogs->progressRuns, 0);
    // mid(1) skips the first message, the one about opening the device.
    EXPECT_EQ(rig.dialogs->told.mid(1), (QStringList{QStringLiteral("提示|") + usb_texts::kImageEmpty,
                                                     QStringLiteral("提示|加载文件失败。")}));
    EXPECT_EQ(rig.usbStorage->commandCount(4), 0);
}

TEST(BackupRestorePage, CancellingTheProgressDialogStopsTheWorker)
{
    PageRig rig(0xB3, 64 * 2048);
    rig.usbStorage->setEraseReads(1000000);  // an erase that never ends by itself
    rig.click(P::IdOpenDevice);
    const QString path = rig.folder.filePath(QStringLiteral("image.bin"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, '\x01'));
    }
    // The user closes the progress dialog and confirms as soon as the erase is under way.
    QObject::connect(&rig.progress, &ProgressState::changed, &rig.handlerContext, [&] {
        // Runs on every progress change. The isRunning() check keeps it from cancelling outside a
        // run, and position 3 makes sure the work has really begun. It is connected before the
        // restore click, since the progress runs during that click.
        if (rig.progress.isRunning() && rig.progress.position() >= 3)
            rig.progress.cancel();
    });
    rig.dialogs->files = {path};
    rig.click(P::IdRestoreImage);
    // The worker may finish after the dialog has closed, so its state is checked only once it is
    // no longer busy.
    EXPECT_TRUE(rig.runUntil([&] { return !rig.usb->isBusy(); }));
    EXPECT_EQ(rig.usb->request(), UsbStorageService::Idle);
    EXPECT_TRUE(rig.dialogs->results.isEmpty());
    // The erase had not ended when the run was cancelled, so no block of the image may have been
    // written.
    EXPECT_TRUE(rig.usbStorage->blockWrites().empty());
}

}  // namespace
