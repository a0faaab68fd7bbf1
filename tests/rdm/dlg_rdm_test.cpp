// The RDM page and its configuration dialog on hand-fed answers.
#include "fake_page_context.h"
#include "vantor/rdm/dlg_rdm_configuration.h"
#include "vantor/rdm/dlg_rdm_mgt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// The two UIDs differ in the last byte alone, so an answer matched on fewer than all six bytes
// would reach the wrong fixture.
const RdmUid kA{0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F};
const RdmUid kB{0x01, 0xA2, 0x00, 0x00, 0x3C, 0x10};

// The kind is one more than the access byte of the request: 0x21 answers a read (0x20) and 0x31
// answers a write (0x30).
QByteArray reply(int code, const RdmUid& uid, const QByteArray& data, int kind = 0x21)
{
    return answer_frames::rdm(code, kind, {uid[0], uid[1], uid[2], uid[3], uid[4], uid[5]}, data);
}

// Footprint and start address are stored with the high byte first, so a footprint of 0x0200 gives
// 2 and 0 in bytes 10 and 11, read as 512.
QByteArray deviceInformation(int footprint, int address)
{
    QByteArray info(19, '\0');
    info[0] = 1;
    info[10] = char(footprint >> 8);
    info[11] = char(footprint);
    info[14] = char(address >> 8);
    info[15] = char(address);
    return info;
}

// The page is a member and so is built before the constructor body runs; connection, RDM state and
// devices reach it as changes, as they would in use. The dialog belongs to the page and is held
// here by reference.
class RdmPage : public ::testing::Test {
protected:
    RdmPage()
    {
        fake.status.connectAs(0xB3);
        fake.status.setRdmMode(true);
        // The dispatcher keeps the RDM state apart from the status, so both are told.
        fake.dispatcher.setRdmMode(true);
        RdmDeviceRecord a;
        a.uid = kA;
        a.model = QStringLiteral("spot");
        a.startAddress = 1;
        a.footprint = 512;
        RdmDeviceRecord b = a;
        b.uid = kB;
        b.model = QStringLiteral("wash");
        // The keys count from 1 and the rows from 0: device 1 is fixture A in row 0, device 2 is
        // fixture B in row 1.
        fake.feed.rdmDevicesFound({{1, a}, {2, b}});
        // Frames sent while the page was set up are dropped, so the tests see just what their own
        // steps cause.
        fake.sender.sent.clear();
    }
    // (parameter code, access byte, target UID) of each frame sent.
    struct Sent {
        int code;
        int access;
        RdmUid uid;
        // -1 when the frame carries no data, as in a read. One byte is taken as it is; from longer
        // data the first two bytes are joined, high byte first.
        int value;
        bool operator==(const Sent&) const = default;
    };
    // Turns the raw frames into comparable records: code in byte 4, access in 5, UID in 6 to 11,
    // data length in 12 and data from 13. The order of sending is kept, so the tests check that
    // too.
    std::vector<Sent> sentRequests() const
    {
        std::vector<Sent> out;
        for (const auto& s : fake.sender.sent) {
            RdmUid uid;
            for (int i = 0; i < 6; ++i)
                uid[std::size_t(i)] = std::uint8_t(s.frame.at(6 + i));
            const int n = std::uint8_t(s.frame.at(12));
            const int value = n == 0 ? -1 : n == 1 ? std::uint8_t(s.frame.at(13))
                                                   : std::uint8_t(s.frame.at(13)) << 8 | std::uint8_t(s.frame.at(14));
            out.push_back({std::uint8_t(s.frame.at(4)), std::uint8_t(s.frame.at(5)), uid, value});
        }
        return out;
    }

    FakePageContext fake;
    // Stands after fake, whose context it uses, and before the dialog reference, which is taken
    // from it.
    CDlgRdmMgt page{fake.context};
    CDlgRdmConfiguration& dialog = *page.configuration();
};

TEST_F(RdmPage, SearchOutsideTheRdmStateOnlyTells)
{
    fake.status.setRdmMode(false);
    page.searchButton()->click();
    EXPECT_EQ(fake.prompts.told, QStringList{QStringLiteral("提示|请先进入RDM状态。")});
    EXPECT_TRUE(fake.sender.sent.isEmpty());
}

TEST_F(RdmPage, RowsShowTheModelsDevicesAndAnEmptyRowOpensNothing)
{
    QTableWidget* grid = page.grid();
    // The grid keeps its 100 rows whatever the number of devices; rows without one stay empty, and
    // a click in them must neither open the dialog nor send.
    EXPECT_EQ(grid->rowCount(), 100);
    EXPECT_EQ(grid->item(0, CDlgRdmMgt::ColUid)->text(), QStringLiteral("01-a2-00-00-3c-0f"));
    EXPECT_EQ(grid->item(1, CDlgRdmMgt::ColModel)->text(), QStringLiteral("wash"));
    EXPECT_EQ(grid->item(0, CDlgRdmMgt::ColFootprint)->text(), QStringLiteral("512"));
    EXPECT_EQ(grid->item(1, CDlgRdmMgt::ColAdvanced)->text(), QStringLiteral("进入高级设置"));
    EXPECT_EQ(grid->item(2, CDlgRdmMgt::ColAdvanced)->text(), QString());
    page.cellClicked(2, CDlgRdmMgt::ColAdvanced);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(fake.sender.sent.isEmpty());
}

TEST_F(RdmPage, OpeningForBSwitchesBOnThenAOff)
{
    page.cellClicked(0, CDlgRdmMgt::ColAdvanced);
    EXPECT_TRUE(dialog.isVisible());
    // Closing the dialog for A is part of the case: A still has to be switched off when B is
    // opened afterwards.
    dialog.reject();
    fake.sender.sent.clear();
    page.cellClicked(1, CDlgRdmMgt::ColAdvanced);
    // Reads the information of B, then switches B on with 0x06 and value 1, and after that A off
    // with value 0.
    EXPECT_EQ(sentRequests(), (std::vector<Sent>{{0x01, 0x20, kB, -1}, {0x06, 0x30, kB, 1}, {0x06, 0x30, kA, 0}}));
}

TEST_F(RdmPage, OnlyTheOpenFixturesAnswerFillsTheDialog)
{
    page.cellClicked(1, CDlgRdmMgt::ColAdvanced);  // B
    // A's answer is well formed but B is open, so the dialog has to stay empty. Its numbers differ
    // from B's, so a mix-up would show.
    fake.dispatcher.dispatch(reply(0x01, kA, deviceInformation(8, 77)));
    EXPECT_EQ(dialog.informationText(4), QString());
    fake.dispatcher.dispatch(reply(0x01, kB, deviceInformation(0x0200, 33)));
    EXPECT_EQ(dialog.informationText(4), QStringLiteral("512"));
    EXPECT_EQ(dialog.startAddressBox()->text(), QStringLiteral("33"));
}

TEST_F(RdmPage, AStartAddressOutsideTheLineIsRefusedAndAWrittenOneReachesTheRow)
{
    page.cellClicked(0, CDlgRdmMgt::ColAdvanced);
    fake.sender.sent.clear();
    // The first click turns the button into "写入"; a write is tried on the next one.
    dialog.editButton()->click();
    EXPECT_EQ(dialog.editButton()->text(), QStringLiteral("写入"));
    dialog.startAddressBox()->setText(QStringLiteral("513"));
    dialog.editButton()->click();
    EXPECT_EQ(fake.prompts.told.last(), QStringLiteral("|起始地址范围为1 - 512!"));
    // A refused address goes back to the fixture's own, 1. The button stays on writing, so the
    // next click sends without another click on edit.
    EXPECT_EQ(dialog.startAddressBox()->text(), QStringLiteral("1"));
    EXPECT_TRUE(fake.sender.sent.isEmpty());

    dialog.startAddressBox()->setText(QStringLiteral("100"));
    dialog.editButton()->click();
    EXPECT_EQ(sentRequests(), (std::vector<Sent>{{0x03, 0x30, kA, 100}}));
    // Sending does not change the model. The new address is stored when fixture A itself confirms
    // the write with kind 0x31.
    EXPECT_EQ(fake.model.rdmDevices().at(1).startAddress, 1);
    fake.dispatcher.dispatch(reply(0x03, kB, {}, 0x31));  // another fixture's answer
    EXPECT_EQ(fake.model.rdmDevices().at(1).startAddress, 1);
    fake.dispatcher.dispatch(reply(0x03, kA, {}, 0x31));
    EXPECT_EQ(fake.model.rdmDevices().at(1).startAddress, 100);
    EXPECT_EQ(page.grid()->item(0, CDlgRdmMgt::ColStartAddress)->text(), QStringLiteral("100"));
}

TEST_F(RdmPage, AdvancedSettingsWaitForTheFixtureAndWriteWhatItReads)
{
    page.cellClicked(0, CDlgRdmMgt::ColAdvanced);
    EXPECT_FALSE(dialog.expanded());
    fake.sender.sent.clear();
    dialog.expandButton()->click();
    EXPECT_TRUE(dialog.expanded());
    EXPECT_EQ(dialog.expandButton()->text(), QStringLiteral("高级设置<<"));
    // Opening the advanced part asks for its three settings, and the controls stay disabled until
    // the fixture has answered.
    EXPECT_EQ(sentRequests(), (std::vector<Sent>{{0x08, 0x20, kA, -1}, {0x0B, 0x20, kA, -1}, {0x0C, 0x20, kA, -1}}));
    EXPECT_FALSE(dialog.panRangeCombo()->isEnabled());
    fake.sender.sent.clear();

    // Answers set the controls and write nothing back.
    fake.dispatcher.dispatch(reply(0x0B, kA, QByteArray(1, char(0x23))));
    fake.dispatcher.dispatch(reply(0x08, kA, QByteArray(1, char(2))));
    fake.dispatcher.dispatch(reply(0x0C, kA, QByteArray(1, char(7))));
    EXPECT_TRUE(fake.sender.sent.isEmpty());
    EXPECT_EQ(dialog.panDirectionCombo()->currentIndex(), 1);
    EXPECT_EQ(dialog.tiltRangeCombo()->currentIndex(), 2);
    EXPECT_EQ(dialog.orientationCombo()->currentText(), QStringLiteral("反向显示"));
    EXPECT_EQ(dialog.channelModeCombo()->currentText(), QStringLiteral("7"));

    dialog.panRangeCombo()->setCurrentIndex(2);     // 180°
    dialog.orientationCombo()->setCurrentIndex(0);  // 正向显示, written as the fixture reads it: 1
    dialog.channelModeCombo()->setCurrentIndex(11);
    // Pan range 2 adds 0x08 to the motor byte 0x23 and makes 0x2B, with the other three choices
    // kept. Orientation and channel mode are written one higher than their index, so entry 11 goes
    // out as 12.
    EXPECT_EQ(sentRequests(), (std::vector<Sent>{{0x0B, 0x30, kA, 0x2B}, {0x08, 0x30, kA, 1}, {0x0C, 0x30, kA, 12}}));
}

// The four motor choices share one byte, so none can be written while another is unknown. 0x0C
// puts 3 into the pan range bits, which has no entry; the controls are enabled by the answer, but
// a change of tilt direction sends nothing.
TEST_F(RdmPage, NoMotorByteWhileAMotorChoiceIsMissing)
{
    page.cellClicked(0, CDlgRdmMgt::ColAdvanced);
    dialog.setExpanded(true);
    fake.dispatcher.dispatch(reply(0x0B, kA, QByteArray(1, char(0x0C))));  // pan range 3: no choice
    EXPECT_TRUE(dialog.panRangeCombo()->isEnabled());
    EXPECT_EQ(dialog.panRangeCombo()->currentIndex(), -1);
    fake.sender.sent.clear();
    dialog.tiltDirectionCombo()->setCurrentIndex(1);
    EXPECT_TRUE(fake.sender.sent.isEmpty());
}

TEST_F(RdmPage, FactoryResetAsksFirstWithNoAsTheDefault)
{
    page.cellClicked(0, CDlgRdmMgt::ColAdvanced);
    dialog.setExpanded(true);
    fake.sender.sent.clear();
    // Answers for two questions in order: the first click is refused and sends nothing, the second
    // is accepted and sends the reset.
    fake.prompts.answers = {false, true};
    dialog.factoryResetButton()->click();
    EXPECT_TRUE(fake.sender.sent.isEmpty());
    EXPECT_EQ(fake.prompts.preselections.back(), UserPrompts::Preselected::No);
    dialog.factoryResetButton()->click();
    EXPECT_EQ(sentRequests(), (std::vector<Sent>{{0x0A, 0x30, kA, 1}}));
}

TEST_F(RdmPage, MoreFixturesThanTheListHasRowsAreCappedWithAMessage)
{
    // The controller counts 150; the search then runs into its limit on the fake clock.
    fake.scheduler.startSingleShot(10, [this] { fake.dispatcher.dispatch(answer_frames::rdmCount(150)); });
    page.searchButton()->click();
    EXPECT_EQ(fake.progress.range(), 300);
    EXPECT_EQ(fake.prompts.told, QStringList{QStringLiteral("提示|控制器报告了150台RDM设备，列表只显示前100台。")});
}

// The dialog is opened first so that there is something to close. For the button the tooltip has
// to hold some reason; its words are not fixed here.
TEST_F(RdmPage, LeavingTheRdmStateClosesTheDialogAndTheLeaveButtonSaysWhy)
{
    page.cellClicked(0, CDlgRdmMgt::ColAdvanced);
    EXPECT_TRUE(page.leaveButton()->isEnabled());
    fake.status.setRdmMode(false);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(page.leaveButton()->isEnabled());
    EXPECT_FALSE(page.leaveButton()->toolTip().isEmpty());
}

}  // namespace
