// The library setting page against roomsim on a pseudo-terminal, through the real serial link:
// library slots, lamp 3 and group 2, each read back after a reconnect.
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/dlg_light_library_mgt.h"
#include "vantor/patch/dlg_light_library_setting.h"
#include "vantor/patch/edit_grid.h"
#include "vantor/patch/patch_texts.h"

#include "common/gbk_text.h"
#include "controls/my_color_button.h"
#include "grid_driver.h"
#include "pty_controller_rig.h"
#include "tessary/fixture/fixture_library_writer.h"
#include "vantor/model/model_feed.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Generous: the suite runs on a loaded two-core machine.
constexpr int kWaitMs = 30000;

// Bytes of a valid one-channel library file. The type text goes in as GBK, and since it differs
// from call to call, so do the bytes, which lets a test tell which file the controller holds.
QByteArray fixtureFile(const char* typeText)
{
    FixtureDefinition fixture;
    fixture.typeText = gbk::encode(QString::fromUtf8(typeText));
    fixture.manufacturer = "Vantor test";
    fixture.channelCount = 1;
    QByteArray bytes;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(FixtureLibraryWriter::write(fixture, bytes).ok());
    return bytes;
}

// Runs the real page and link against the simulated controller. SetUp starts the simulator and
// shows the page but does not connect, so a test can first put state into the controller and then
// let connectAndRead fetch it.
class PatchAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        sim = &rig->simulator();
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        rig->engine().setProgramFolder(folder.path());
        std::unique_ptr<CDlgBase> base(makeLightLibrarySettingPage(*rig->context, nullptr));
        // The factory hands out a CDlgBase; release passes the ownership on through the cast. The
        // cast is unchecked and relies on the factory making this very class.
        page.reset(static_cast<CDlgLightLibrarySetting*>(base.release()));
        page->resize(1000, 620);
        page->show();
    }

    // Connects and waits until the first reading has ended with its success text. The first call
    // goes through the rig, later ones through the session with the same terminal path. A failed
    // ASSERT in here leaves only this helper, and the test that called it runs on.
    void connectAndRead()
    {
        if (!connectedOnce_) {
            connectedOnce_ = true;
            rig->connect(true);
        } else {
            rig->session().connectTo(sim->terminalPath(), {sim->terminalPath()});
        }
        ASSERT_TRUE(rig->waitForResult(kWaitMs));
        ASSERT_EQ(rig->lastResultText(), QStringLiteral("初始化成功"));
    }

    void reconnect()
    {
        rig->session().disconnectFromController();
        // The drop has to be seen before connecting again, so that what the page shows afterwards
        // comes from the new connection.
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return !rig->connected(); }, kWaitMs));
        connectAndRead();
    }

    // The frames of command 0x60, sub-command `sub`, that reached the controller.
    std::vector<QByteArray> received(int sub)
    {
        // The length check comes first because bytes up to 4 are read here and writes() reads byte
        // 5 of each frame it gets.
        std::vector<QByteArray> frames;
        for (const roomsim::ReceivedUnit& unit : sim->received())
            if (unit.bytes.size() > 5 && quint8(unit.bytes[0]) == 0xFA && quint8(unit.bytes[2]) == 0x60
                && unit.bytes[4] == sub)
                frames.push_back(unit.bytes);
        return frames;
    }
    // Of these frames, those with a 1 in byte 5, which marks a write. The list is a copy of what
    // has arrived so far, so tests that wait call it again on each turn.
    std::vector<QByteArray> writes(int sub)
    {
        std::vector<QByteArray> frames;
        for (const QByteArray& frame : received(sub))
            if (frame[5] == 1)
                frames.push_back(frame);
        return frames;
    }

    void TearDown() override
    {
        // The page was built on the rig's context, so it has to go before the rig.
        page.reset();
        rig.reset();
    }

    QTemporaryDir folder;
    std::unique_ptr<PtyControllerRig> rig;
    // Owned by the rig; not to be used after the rig is reset.
    roomsim::Simulator* sim = nullptr;
    std::unique_ptr<CDlgLightLibrarySetting> page;

private:
    bool connectedOnce_ = false;
};

}  // namespace

TEST_F(PatchAgainstSimulator, LibraryFilesGoIntoSlotsAndTheSlotTableIsReadBack)
{
    // Put in before connecting, so that the first reading finds slots 1 to 6 taken and slot 7 as
    // the first empty one.
    sim->withController([](roomsim::RoomController& c) {
        c.state().libraryNames = {"one", "two", "three", "four", "five", "six"};
    });
    connectAndRead();
    CDlgLightLibraryMgt* manager = page->libraryManager();
    const QByteArray chinese = fixtureFile("摇头灯 230");
    const QByteArray latin = fixtureFile("Par 64");
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("摇头灯230"), chinese}, std::pair{QStringLiteral("Par64"), latin}}) {
        QFile file(QDir(manager->libraryFolder()).filePath(name + ".dat"));
        ASSERT_TRUE(QDir().mkpath(manager->libraryFolder()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed, and its data written out, when it leaves scope at the end of each
        // turn, before the page lists the folder.
        file.write(bytes);
    }
    page->childButton(CDlgLightLibrarySetting::Child::LibraryManager)->click();
    manager->listFilesButton()->click();
    ASSERT_EQ(manager->fileList()->count(), 2);

    // "<<" into the first empty slot: the name, then the file.
    manager->fileList()->setCurrentItem(manager->fileList()->findItems(QStringLiteral("摇头灯230"), Qt::MatchExactly).first());
    // From here on only the frames of this load are counted.
    sim->clearReceived();
    manager->loadButton()->click();
    EXPECT_EQ(rig->prompts.questions.last(), patch_texts::askLoad().arg(QStringLiteral("摇头灯230")));
    EXPECT_EQ(rig->lastResultText(), QStringLiteral("加载完成"));
    const std::vector<QByteArray> pages = writes(3);
    ASSERT_EQ(pages.size(), 2u);
    // Six names were there before, so 7 is both the slot being filled and the new number of names.
    EXPECT_EQ(quint8(pages[1][7]), 7);
    QByteArray stored;
    // Slot 7 is row 6 of the table: slots count from 1, rows and slotNames from 0.
    sim->withController([&](roomsim::RoomController& c) { stored = c.state().files[{3, 7}]; });
    EXPECT_EQ(stored, chinese);

    reconnect();
    // After the reconnect these names come from the controller, which shows that the load was
    // stored there and not only on the page.
    EXPECT_EQ(manager->slotNames().at(6), QStringLiteral("摇头灯230"));
    EXPECT_EQ(manager->slotList()->text(6, 1), QStringLiteral("摇头灯230"));
    EXPECT_EQ(manager->total(), 7);
    // The row after the new name stays empty; the load touched one slot.
    EXPECT_EQ(manager->slotList()->text(7, 1), QString());

    // Replace it with the other file.
    manager->slotList()->selectRow(6);
    manager->fileList()->setCurrentItem(manager->fileList()->findItems(QStringLiteral("Par64"), Qt::MatchExactly).first());
    manager->loadButton()->click();
    EXPECT_EQ(rig->prompts.questions.last(), patch_texts::askReplace().arg(QStringLiteral("摇头灯230"), QStringLiteral("Par64")));
    EXPECT_EQ(rig->lastResultText(), QStringLiteral("加载完成"));
    // The same slot must now hold the other file's bytes in full, with nothing left of the first.
    sim->withController([&](roomsim::RoomController& c) { stored = c.state().files[{3, 7}]; });
    EXPECT_EQ(stored, latin);
    sim->clearReceived();
    reconnect();
    // Eight entries are compared: the replaced name stands in its old place, and the empty eighth
    // shows that no slot was added.
    EXPECT_EQ(manager->slotNames().mid(0, 8),
              QStringList({"one", "two", "three", "four", "five", "six", "Par64", QString()}));
}

TEST_F(PatchAgainstSimulator, LampThreeIsEditedCellByCellAndReadBack)
{
    // The order matters: Wash is slot 2, which is the number expected in the lamp's frame below.
    sim->withController([](roomsim::RoomController& c) { c.state().libraryNames = {"Beam", "Wash"}; });
    connectAndRead();
    CDlgLampConfiguration* lamps = page->lampConfiguration();
    EditGrid* grid = lamps->grid();
    using C = CDlgLampConfiguration;
    EXPECT_FALSE(grid->isOn(2, C::ColEnabled));  // unused lamps read as not enabled
    sim->clearReceived();
    const QString name = QStringLiteral("舞台左侧摇头灯一");
    // The result of editCell says that an editor opened, not that the text was accepted; it is
    // true for the refused texts below as well.
    ASSERT_TRUE(editCell(grid, 2, C::ColName, name));
    ASSERT_TRUE(editCell(grid, 2, C::ColName, name + "A"));  // 17 bytes: refused
    ASSERT_TRUE(editCell(grid, 2, C::ColModel, QStringLiteral("Wash")));
    ASSERT_TRUE(editCell(grid, 2, C::ColDmxStart, QStringLiteral("12a")));  // refused
    ASSERT_TRUE(editCell(grid, 2, C::ColDmxStart, QStringLiteral("300")));
    ASSERT_TRUE(editCell(grid, 2, C::ColChannels, QStringLiteral("16")));
    clickCell(grid, 2, C::ColEnabled);
    // Each of the two bad entries is told once, in order; the accepted ones tell nothing.
    EXPECT_EQ(rig->prompts.told, QStringList({patch_texts::prompt() + "|" + patch_texts::nameTooLong(),
                                              patch_texts::prompt() + "|" + patch_texts::enterDigits()}));
    const QByteArray gbkName = gbk::encode(name);
    // After the write mark 01 come lamp 03, enabled 01, the address 012C (300), 16 channels, the
    // name's length of 16 bytes, the name itself and slot 02 for Wash. That makes 12 + 16 + 3 = 31
    // bytes, the part compared below; what follows in the frame is left out.
    const QByteArray expected = QByteArray::fromHex("FA2060B3010103 01 012C 10 10") + gbkName + QByteArray::fromHex("02 0000");
    // A write still waiting in the queue gives way to a newer one of the same lamp.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return !writes(1).empty() && writes(1).back().left(31) == expected; }, kWaitMs));
    // Five edits were accepted (name, model, address, channels, toggle), so there are at most five
    // writes, and fewer when a waiting one was replaced.
    EXPECT_LE(writes(1).size(), 5u);
    // Byte 11 is the length of the name and the name follows it, so 17 bytes are compared.
    EXPECT_EQ(writes(1)[0].mid(11, 17), char(16) + gbkName);  // the name alone went first

    // "刷新" of the lamp page reads all 50 again.
    grid->setText(2, C::ColName, QString());
    lamps->refreshButton()->click();
    EXPECT_EQ(grid->text(2, C::ColName), name);
    reconnect();
    EXPECT_EQ(grid->text(2, C::ColName), name);
    EXPECT_EQ(grid->text(2, C::ColModel), QStringLiteral("Wash"));
    EXPECT_EQ(grid->text(2, C::ColDmxStart), QStringLiteral("300"));
    EXPECT_EQ(grid->text(2, C::ColChannels), QStringLiteral("16"));
    EXPECT_TRUE(grid->isOn(2, C::ColEnabled));
}

TEST_F(PatchAgainstSimulator, GroupTwoGetsItsBitmapAndALampMayBeInTwoGroups)
{
    connectAndRead();
    page->childButton(CDlgLightLibrarySetting::Child::LampGroups)->click();
    CDlgLampGroup* groups = page->lampGroups();
    // Selects exactly these lamps in the list of all lamps. Lamp numbers start at 1 and list rows
    // at 0, so the list must hold the lamps in the order of their numbers.
    auto selectLamps = [&](std::initializer_list<int> lampNos) {
        groups->allLamps()->clearSelection();
        for (int lamp : lampNos)
            groups->allLamps()->item(lamp - 1)->setSelected(true);
    };
    // Group 1 takes lamp 9 first, so that adding the same lamp to group 2 later is a real overlap.
    groups->grid()->selectRow(0);
    selectLamps({9});
    sim->clearReceived();
    groups->addButton()->click();
    // Group 1's frame is on the line; let it arrive before counting group 2's.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return writes(2).size() == 1; }, kWaitMs));
    groups->grid()->selectRow(1);
    selectLamps({1, 8, 9, 50});
    // Group 1's frame is removed from the record, so the wait below can end only with group 2's.
    sim->clearReceived();
    groups->addButton()->click();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return writes(2).size() == 1; }, kWaitMs));
    // The last seven bytes are the bitmap, eight lamps to a byte with the highest bit first. Lamps
    // 1 and 8 are 0x80 and 0x01 of the first byte, together 81; lamp 9 is 0x80 of the second; lamp
    // 50 is the second bit of the seventh, 0x40.
    EXPECT_EQ(writes(2)[0].mid(8, 9).toHex(' '), QByteArray("02 00 81 80 00 00 00 00 40"));
    reconnect();
    EXPECT_EQ(rig->model().group(2)->lamps, std::set<int>({1, 8, 9, 50}));
    // Group 1 has kept lamp 9: joining group 2 did not take it away.
    EXPECT_EQ(rig->model().group(1)->lamps, std::set<int>({9}));
    // The selection moves away and back, so the list of group 2 is checked after a change of row
    // and not as the click on add left it.
    groups->grid()->selectRow(0);
    groups->grid()->selectRow(1);
    EXPECT_EQ(groups->groupLamps()->count(), 4);
}

TEST_F(PatchAgainstSimulator, FiveQuickEditsOfALampAgainstALateControllerEndOnTheFifth)
{
    connectAndRead();
    // From now on every answer leaves the controller 300 ms late.
    sim->addFaultRule(roomsim::FaultRule{roomsim::FaultRule::Action::Delay, 0, 1.0, 300});
    using C = CDlgLampConfiguration;
    EditGrid* grid = page->lampConfiguration()->grid();
    sim->clearReceived();
    // The edits follow each other without waiting for an answer, so echoes of older addresses can
    // arrive when a newer one is already in the cell.
    for (int address : {101, 102, 103, 104, 105})
        ASSERT_TRUE(editCell(grid, 2, C::ColDmxStart, QString::number(address)));
    // Byte 9 is the low byte of the address; 101 to 105 all fit in it, so it is enough to tell the
    // writes apart.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return !writes(1).empty() && quint8(writes(1).back()[9]) == 105; }, kWaitMs));
    // The controller answers in order: once a read sent after the five writes is answered, every
    // late echo of them has been handled.
    QSignalSpy read(&rig->services->feed(), &ModelFeed::lampRead);
    // Reads lamp 3, the lamp of row 2. The spy stands before the request, so the answer cannot be
    // missed.
    rig->context->sender.send(lampReadRequest(rig->session().modelCode(), 3), 0);
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return read.count() > 0; }, kWaitMs));
    // A late echo of 101 to 104 must not have put the cell or the model back to an older address.
    EXPECT_EQ(grid->text(2, C::ColDmxStart), QStringLiteral("105"));
    EXPECT_EQ(rig->model().lamp(3)->dmxStart, 105);
    QByteArray stored;
    sim->withController([&](roomsim::RoomController& c) { stored = c.state().records[QStringLiteral("lamp/3")]; });
    // The next line reads bytes 8 and 9, the high and low byte of the address; here 0 * 256 + 105.
    ASSERT_GE(stored.size(), 10);
    EXPECT_EQ(quint8(stored[8]) * 256 + quint8(stored[9]), 105);
}
