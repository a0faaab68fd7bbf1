// The library manager and the library setting page on hand-fed answers.
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_light_library_mgt.h"
#include "vantor/patch/dlg_light_library_setting.h"
#include "vantor/patch/edit_grid.h"
#include "vantor/patch/patch_texts.h"

#include "answer_frames.h"
#include "common/gbk_text.h"
#include "controls/my_color_button.h"
#include "fake_page_context.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using answer_frames::sealed;

// Wraps answer_frames::libraryPage so that tests can pass QStrings, each encoded as GBK first.
// total counts the names over the whole table, not those on this page: namePage(2, 7, {"f", "g"})
// is the second page and brings the last two of seven names.
QByteArray namePage(int page, int total, const QStringList& names)
{
    QList<QByteArray> bytes;
    for (const QString& name : names)
        bytes.append(gbk::encode(name));
    return answer_frames::libraryPage(page, total, bytes);
}

// Gives each test a connected page whose library folder lies in a temporary directory. Files reach
// the page only after listLibraryFiles(), and slot names only through a dispatched page of names.
class LibraryManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same 0xB3 comes back as the fourth byte of the save frame that a later test checks.
        fake.status.connectAs(0xB3);
        // Must come before the page is built, because libraryFolder() is read straight after
        // construction and the files of every test are written there.
        fake.transfer.setProgramFolder(folder.path());
        page = std::make_unique<CDlgLightLibraryMgt>(fake.context);
        library = page->libraryFolder();
        ASSERT_TRUE(QDir().mkpath(library));
    }

    // The default content matters only in not being empty, since an empty file is refused on
    // loading. The file is flushed and closed when the QFile goes out of scope, so the page can
    // read it as soon as this returns.
    void addFile(const QString& name, const QByteArray& bytes = "Kelvo_Light,1")
    {
        QFile file(QDir(library).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Takes the name as listed, without ".dat". A failed ASSERT leaves only this helper, so the
    // test itself runs on with whatever was selected before.
    void selectFile(const QString& name)
    {
        const auto items = page->fileList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        page->fileList()->setCurrentItem(items.first());
    }

    // Returns false for a file that is not listed as well as for a greyed one, so a false result
    // alone does not prove that the file is in the list.
    bool fileEnabled(const QString& name)
    {
        const auto items = page->fileList()->findItems(name, Qt::MatchExactly);
        return !items.isEmpty() && (items.first()->flags() & Qt::ItemIsEnabled);
    }

    // Members are destroyed in reverse order: the page goes first, then the fake context it was
    // built on, and the directory is removed last.
    QTemporaryDir folder;
    QString library;
    FakePageContext fake;
    std::unique_ptr<CDlgLightLibraryMgt> page;
};

}  // namespace

TEST_F(LibraryManager, ListsDatFilesAndGreysThoseInASlot)
{
    addFile(QStringLiteral("Beam.dat"));
    addFile(QStringLiteral("摇头灯.dat"));
    addFile(QStringLiteral("ABC.DAT"));
    page->listLibraryFiles();
    // Three files are on disk but two are listed: the suffix is matched by case, so "ABC.DAT"
    // stays out.
    EXPECT_EQ(page->fileList()->count(), 2);
    EXPECT_TRUE(page->fileList()->findItems(QStringLiteral("ABC"), Qt::MatchExactly).isEmpty());
    // The name lands in slot row 0, and the file of the same name is greyed because it already
    // occupies a slot.
    fake.dispatcher.dispatch(namePage(1, 1, {QStringLiteral("摇头灯")}));
    EXPECT_FALSE(fileEnabled(QStringLiteral("摇头灯")));
    EXPECT_TRUE(fileEnabled(QStringLiteral("Beam")));
    // Clicking its slot row lets the file be loaded again.
    QTest::mouseClick(page->slotList()->viewport(), Qt::LeftButton, {},
                      page->slotList()->visualRect(page->slotList()->model()->index(0, 1)).center());
    EXPECT_TRUE(fileEnabled(QStringLiteral("摇头灯")));
}

TEST_F(LibraryManager, SevenNamesInTwoPagesAndPagesOutOfRangeIgnored)
{
    // Rows 0 to 8 start with stale text. The two pages name rows 0 to 6 only, so rows 7 and 8 show
    // whether the rows beyond the total are emptied.
    for (int i = 0; i < 9; ++i)
        page->slotList()->setText(i, 1, QStringLiteral("old"));
    fake.dispatcher.dispatch(namePage(1, 7, {"a", "b", "c", "d", "e"}));
    // A page holds five names, so page 2 starts at row (2 - 1) * 5 = 5, which puts "f" in row 5
    // and "g" in row 6.
    fake.dispatcher.dispatch(namePage(2, 7, {"f", "g"}));
    // Page 5 would start at row (5 - 1) * 5 = 20, just past the last row, 19. The whole answer
    // must be dropped, its total of 25 included, which is why total() is still 7 below.
    fake.dispatcher.dispatch(namePage(5, 25, {"x", "x", "x", "x", "x"}));
    EXPECT_EQ(page->slotList()->text(6, 1), QStringLiteral("g"));
    for (int row = 7; row < 20; ++row)
        EXPECT_EQ(page->slotList()->text(row, 1), QString()) << row;
    EXPECT_EQ(page->total(), 7);
}

TEST_F(LibraryManager, LoadIntoAnEmptySlotNamesItThenTransfers)
{
    addFile(QStringLiteral("摇头灯.dat"));
    page->listLibraryFiles();
    selectFile(QStringLiteral("摇头灯"));
    page->loadButton()->click();
    // The question names the chosen file, and the list holds exactly one entry, so the user is
    // asked once per load.
    EXPECT_EQ(fake.prompts.questions, QStringList{patch_texts::askLoad().arg(QStringLiteral("摇头灯"))});
    // The name frame comes first and the frames of the file follow it. ASSERT is needed because
    // sent[0] is read next.
    ASSERT_GE(fake.sender.sent.size(), 2);
    const QByteArray namePageSent = fake.sender.sent[0].frame;
    EXPECT_EQ(namePageSent.mid(4, 4).toHex(), QByteArray("03010101"));
    // The name field starts at byte 8 with its length in bytes, not characters: three characters
    // of two GBK bytes each give 6, so seven bytes are compared.
    EXPECT_EQ(namePageSent.mid(8, 7), char(6) + gbk::encode(QStringLiteral("摇头灯")));
    EXPECT_EQ(fake.sender.sent[0].delayAfterMs, 400);
    EXPECT_FALSE(fake.link.purposes.empty());  // the transfer asked for its rate
    EXPECT_EQ(fake.prompts.progressRuns, 1);
    // No names were reported to the page, so all slots are free and the first one is taken. The
    // row shows the name without another page of names from the controller.
    EXPECT_EQ(page->slotList()->text(0, 1), QStringLiteral("摇头灯"));
}

TEST_F(LibraryManager, RefusalsSendNothing)
{
    // 17 characters, which are 34 bytes in GBK.
    const QString longName = QStringLiteral("一二三四五六七八九十一二三四五六七");
    addFile(longName + ".dat");
    // The file exists and is listed, but has no bytes. It is told as unreadable when the load is
    // tried, not hidden from the list.
    addFile(QStringLiteral("empty.dat"), QByteArray());
    addFile(QStringLiteral("Beam.dat"));
    page->listLibraryFiles();
    struct Case {
        QString file;
        QString told;
    };
    // Both refusals must come before anything is sent and before the slot row is named. The slots
    // are still free here, so a full table cannot be the cause.
    const std::vector<Case> cases = {
        {longName, patch_texts::libraryNameTooLong().arg(longName)},
        {QStringLiteral("empty"), patch_texts::fileUnreadable()},
    };
    for (const Case& c : cases) {
        // Cleared on each pass so that the comparison below proves exactly one message for this
        // file. The sent list is not cleared and has to stay empty through all refusals.
        fake.prompts.told.clear();
        selectFile(c.file);
        page->loadButton()->click();
        EXPECT_EQ(fake.prompts.told, QStringList{patch_texts::prompt() + "|" + c.told});
        EXPECT_TRUE(fake.sender.sent.isEmpty());
        EXPECT_EQ(page->slotList()->text(0, 1), QString());
    }
    // Fills all twenty slots, L1 to L20, in four pages of five. "Beam" is not among them, so its
    // file is not greyed and the refusal comes from the lack of a free slot alone.
    QStringList full;
    for (int i = 1; i <= 20; ++i)
        full << QStringLiteral("L%1").arg(i);
    fake.dispatcher.dispatch(namePage(1, 20, full.mid(0, 5)));
    fake.dispatcher.dispatch(namePage(2, 20, full.mid(5, 5)));
    fake.dispatcher.dispatch(namePage(3, 20, full.mid(10, 5)));
    fake.dispatcher.dispatch(namePage(4, 20, full.mid(15, 5)));
    fake.prompts.told.clear();
    selectFile(QStringLiteral("Beam"));
    page->loadButton()->click();
    EXPECT_EQ(fake.prompts.told, QStringList{patch_texts::prompt() + "|" + patch_texts::tooManyLibraries()});
    EXPECT_TRUE(fake.sender.sent.isEmpty());
}

TEST_F(LibraryManager, SaveArmsTheWaitBeforeSendingAndTheAnswerClosesIt)
{
    // Far above the 1000 ms allowed at the end of the test, so the second save can only pass if
    // the answer, not the patience, ends the wait.
    fake.prompts.waitPatienceMs = 60000;
    page->saveButton()->click();
    // No answer: the user closes the wait dialog after its patience.
    ASSERT_EQ(fake.prompts.waits, QStringList{patch_texts::prompt() + "|" + patch_texts::savingLibraries()});
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // Only the first six bytes are compared. The answer dispatched further down repeats them,
    // except that it begins with FD in place of FA.
    EXPECT_EQ(fake.sender.sent[0].frame.left(6).toHex(), QByteArray("fa0c60b303f1"));
    // Tells a wait that ran out from one that the page closed itself on an answer.
    EXPECT_FALSE(fake.prompts.waitClosed);

    const qint64 start = fake.scheduler.nowMs();
    // Queued before the click because the click does not return until the wait is over. With a
    // delay of 0 the answer comes as early as it can, so it is caught only if the page is already
    // waiting when it sends. Dispatched directly here, it would arrive before there was a wait to
    // close.
    fake.scheduler.startSingleShot(0, [this] { fake.dispatcher.dispatch(sealed(QByteArray::fromHex("FD0C60B303F1"), 12)); });
    page->saveButton()->click();
    EXPECT_TRUE(fake.prompts.waitClosed);
    EXPECT_LT(fake.scheduler.nowMs() - start, 1000);
}

TEST_F(LibraryManager, ButtonsThatNeedTheLinkSaySo)
{
    // The link drops after the page was built, so this also checks that the buttons follow a
    // change of status and not just the state at construction.
    fake.status.setConnected(false);
    for (QPushButton* button : {page->loadButton(), page->readSlotsButton(), page->deleteAllButton(), page->saveButton()}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip(), patch_texts::needsConnection());
    }
    // Listing files reads a local folder and needs no controller, so this button stays usable
    // offline.
    EXPECT_TRUE(page->listFilesButton()->isEnabled());
}

TEST(LibrarySettingPage, ChildButtonsRefreshAndRdmMode)
{
    FakePageContext fake;
    fake.status.connectAs(0xB3);
    // The factory hands back a base pointer. With no parent given, the unique_ptr is the owner,
    // and page below is only a typed view of the same object.
    std::unique_ptr<CDlgBase> base(makeLightLibrarySettingPage(fake.context, nullptr));
    auto* page = static_cast<CDlgLightLibrarySetting*>(base.get());
    using Child = CDlgLightLibrarySetting::Child;
    EXPECT_EQ(page->shownChild(), Child::LampConfiguration);
    EXPECT_EQ(page->childButton(Child::LampConfiguration)->faceColor(), QColor::fromRgb(CMyColorButton::kSelectedFace));
    // Switching children must also repaint the button that was left, hence the check of the old
    // button's face two lines on.
    page->childButton(Child::LampGroups)->click();
    EXPECT_EQ(page->shownChild(), Child::LampGroups);
    EXPECT_EQ(page->childButton(Child::LampConfiguration)->faceColor(), QColor::fromRgb(CMyColorButton::kUnselectedFace));
    EXPECT_TRUE(page->rdmButton()->isEnabled());

    page->refreshButton()->click();
    // One click announces one refresh to the status and sends one frame.
    EXPECT_EQ(fake.status.refreshesExpected, 1);
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // The second byte, 0x14, is 20, the same length that is passed to sealed().
    EXPECT_EQ(fake.sender.sent[0].frame.toHex(), sealed(QByteArray::fromHex("FA1460B305"), 20).toHex());

    // "RDM管理" shows the RDM page and asks the controller into its RDM state: byte 6 = 0xF1.
    page->rdmButton()->click();
    EXPECT_EQ(page->shownChild(), Child::Rdm);
    // The list still holds the refresh frame, so the RDM request is the second entry.
    ASSERT_EQ(fake.sender.sent.size(), 2);
    EXPECT_EQ(fake.sender.sent[1].frame.toHex(), sealed(QByteArray::fromHex("FA1460B31100F1"), 20).toHex());

    // The click only asked for RDM mode. The lock on the other children and on the refresh is
    // checked once the status reports the mode, and is lifted when the status reports its end.
    fake.status.setRdmMode(true);
    for (Child child : {Child::LibraryManager, Child::LampConfiguration, Child::LampGroups})
        EXPECT_FALSE(page->childButton(child)->isEnabled());
    EXPECT_FALSE(page->refreshButton()->isEnabled());
    EXPECT_EQ(page->refreshButton()->toolTip(), patch_texts::rdmModeOn());
    fake.status.setRdmMode(false);
    EXPECT_TRUE(page->refreshButton()->isEnabled());
}

TEST(LibraryFolder, IsCreatedShownAndOpenedOnRequest)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    FakePageContext fake;
    fake.status.connectAs(0xB3);
    fake.transfer.setProgramFolder(program.path());
    const QString folder = QDir(program.path()).filePath(QStringLiteral("标准灯具库文件"));
    // Makes sure that the folder found after construction was made by the page.
    ASSERT_FALSE(QDir(folder).exists());

    CDlgLightLibraryMgt page(fake.context);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(page.folderLabel()->text(), QDir::toNativeSeparators(folder));
    EXPECT_EQ(page.openFolderButton()->text(), QStringLiteral("打开文件夹"));

    QList<QUrl> opened;
    for (bool opens : {true, false}) {
        fake.prompts.told.clear();
        // Replaces the call that would open a real file manager. The last opener stays installed
        // and is used again after the loop, so opens is captured by value: the loop variable is
        // gone by then.
        page.setFolderOpener([&opened, opens](const QUrl& url) {
            opened << url;
            return opens;
        });
        page.openFolderButton()->click();
        EXPECT_EQ(opened.back(), QUrl::fromLocalFile(folder)) << opens;
        // A successful opening is silent, a failed one gives one message. The list was cleared at
        // the start of the pass, so the count belongs to this click.
        EXPECT_EQ(fake.prompts.told.size(), opens ? 0 : 1) << "a folder that will not open is told";
    }
    // Removed while the program runs: opening makes it again.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The opener from the last pass, which returns false, is still in place. The folder must be
    // made again before the opening is tried, whatever its result.
    page.openFolderButton()->click();
    EXPECT_TRUE(QDir(folder).exists());
}

// The reverse order of the test before: the page exists before the program folder is known, so it
// cannot make the library folder in its constructor.
TEST(LibraryFolder, IsCreatedOnceTheProgramRunsWhenNamedAfterThePageWasBuilt)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    FakePageContext fake;
    CDlgLightLibraryMgt page(fake.context);
    fake.transfer.setProgramFolder(program.path());
    // Lets the page's queued work run. One turn of the event loop after the folder is named has to
    // be enough for both the folder and the label.
    QApplication::processEvents();
    const QString folder = QDir(program.path()).filePath(QStringLiteral("标准灯具库文件"));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(page.folderLabel()->text(), QDir::toNativeSeparators(folder));
}

// Three buttons share the caption "刷新", so only the tooltip tells them apart. Neither the caption
// nor the tip may be lost while connected.
TEST(LibraryFolder, EachRefreshSaysWhatItRefreshesAndKeepsItsCaption)
{
    FakePageContext fake;
    fake.status.connectAs(0xB3);
    CDlgLightLibraryMgt manager(fake.context);
    CDlgLightLibrarySetting host(fake.context, {});
    struct Case {
        const char* name;
        QAbstractButton* button;
        QString tip;
    };
    const Case cases[] = {
        {"slot list", manager.readSlotsButton(), patch_texts::refreshSlotsTip()},
        {"file list", manager.listFilesButton(), patch_texts::refreshFilesTip()},
        {"everything", host.refreshButton(), patch_texts::refreshAllTip()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->text(), QStringLiteral("刷新")) << c.name;
        EXPECT_EQ(c.button->toolTip(), c.tip) << c.name;
    }
    // Offline the slot list's refresh says why it waits, and tells its job again once connected.
    fake.status.setConnected(false);
    // The reason for being disabled replaces the usual tip, so the page has to put the tip back
    // itself on reconnecting.
    EXPECT_EQ(manager.readSlotsButton()->toolTip(), patch_texts::needsConnection());
    fake.status.setConnected(true);
    EXPECT_EQ(manager.readSlotsButton()->toolTip(), patch_texts::refreshSlotsTip());
}
