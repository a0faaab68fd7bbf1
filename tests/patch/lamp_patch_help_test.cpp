// The lamp page helps with the patch: channel counts from the library files, the next free
// address, overlaps marked and asked about, lamps without a model marked, the DMX map.
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dmx_map_view.h"
#include "vantor/patch/patch_texts.h"
#include "vantor/page/qt_user_prompts.h"

#include "answer_frames.h"
#include "fake_page_context.h"
#include "grid_driver.h"
#include "library_file.h"
#include "message_box_probe.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using C = CDlgLampConfiguration;

// Shorthand for a lamp's answer with the action left at its default. Lamp n is shown in row n - 1,
// so lamp 3 is checked in row 2.
QByteArray lampAnswer(int lamp, bool enabled, int address, int channels, const QByteArray& name, int slot)
{
    return answer_frames::lamp(
        {.number = lamp, .enabled = enabled, .dmxStart = address, .channels = channels, .name = name, .slot = slot});
}

// Starts each test with two enabled lamps that do not overlap and a library of one file. Lamp 3 is
// in row 2 and lamp 5 in row 4; the other rows are unused.
class PatchHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        fake.transfer.setProgramFolder(folder.path());
        libraries = QDir(folder.path()).filePath(QStringLiteral("标准灯具库文件"));
        // Beam is the one model with a known channel count, 16. It is written before the page is
        // built and before the slot names are reported.
        writeLibraryFile(libraries, QStringLiteral("Beam"), libraryFileBytes(16));
        fake.status.connectAs(0xB3);
        page = std::make_unique<CDlgLampConfiguration>(fake.context);
        // Slot 1 has a file here, slot 2 not, slot 3 is empty.
        fake.reportLibraryNames({QStringLiteral("Beam"), QStringLiteral("摇头灯"), QString()});
        page->resize(1100, 800);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        fake.dispatcher.dispatch(lampAnswer(3, true, 17, 8, "Spot", 1));   // 17..24
        fake.dispatcher.dispatch(lampAnswer(5, true, 40, 4, "Wash", 1));   // 40..43
        // Drops whatever was sent while the page was set up, so the counts in the tests cover only
        // the edits made there.
        fake.sender.sent.clear();
    }

    QTemporaryDir folder;
    QString libraries;
    FakePageContext fake;
    std::unique_ptr<CDlgLampConfiguration> page;
};

}  // namespace

TEST_F(PatchHelp, ChoosingAModelTakesTheChannelCountOnlyFromItsLibraryFile)
{
    EditGrid* grid = page->grid();
    QStringList named{QStringLiteral("Beam"), QStringLiteral("摇头灯")};
    EXPECT_EQ(grid->choices(C::ColModel), named) << "the drop-down offers named slots only";

    // No file for this model: the count stays as typed, and the cell says it is not known.
    ASSERT_TRUE(editCell(grid, 2, C::ColModel, QStringLiteral("摇头灯")));
    ASSERT_EQ(fake.sender.sent.size(), 1u);
    // Byte 10 of the lamp frame carries the channel count. The cast keeps counts above 127 from
    // turning negative where char is signed.
    EXPECT_EQ(std::uint8_t(fake.sender.sent.back().frame.at(10)), 8);
    EXPECT_EQ(grid->text(2, C::ColChannels), QStringLiteral("8"));
    EXPECT_EQ(grid->cellToolTip(2, C::ColChannels), patch_texts::channelsUnknown().arg(QStringLiteral("摇头灯")));

    ASSERT_TRUE(editCell(grid, 2, C::ColModel, QStringLiteral("Beam")));
    ASSERT_EQ(fake.sender.sent.size(), 2u);
    EXPECT_EQ(std::uint8_t(fake.sender.sent.back().frame.at(10)), 16) << "one write carries model and count";
    // Byte 28 is the slot of the model: Beam was reported as the first name, so 1.
    EXPECT_EQ(std::uint8_t(fake.sender.sent.back().frame.at(28)), 1);
    EXPECT_EQ(grid->text(2, C::ColChannels), QStringLiteral("16"));
    EXPECT_EQ(grid->cellToolTip(2, C::ColChannels),
              patch_texts::channelsFromFile().arg(QDir(libraries).filePath(QStringLiteral("Beam.dat"))));
}

TEST_F(PatchHelp, ANewLampIsOfferedTheAddressAfterTheHighestEnabledFootprint)
{
    EditGrid* grid = page->grid();
    // Row 9 is lamp 10, for which no answer has come, so its address cell is empty.
    const QModelIndex start = grid->model()->index(9, C::ColDmxStart);
    grid->setCurrentIndex(start);
    grid->edit(start);
    auto* editor = grid->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(editor, nullptr);
    // Lamp 5 reaches furthest, 40 + 4 - 1 = 43, so 44 is offered. The free addresses below 17 and
    // between 25 and 39 are not.
    EXPECT_EQ(editor->text(), QStringLiteral("44"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    // Removes the closed editor for good. Otherwise the next search could find it and read "44" in
    // place of the filled cell's own value.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fake.sender.sent.empty()) << "a proposal is sent only when accepted";
    EXPECT_EQ(grid->text(9, C::ColDmxStart), QString());

    // A filled cell opens with its own value.
    const QModelIndex filled = grid->model()->index(2, C::ColDmxStart);
    grid->setCurrentIndex(filled);
    grid->edit(filled);
    editor = grid->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("17"));
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(PatchHelp, AnAddressThatCollidesIsAskedAboutMarkedAndNamesTheOtherLamp)
{
    EditGrid* grid = page->grid();
    struct Case {
        const char* name;
        int row;
        int column;
        QString text;
        bool answer;
        bool asked;
    };
    // The cases build on each other. Lamp 5 has 4 channels and stays at 40 through the refusals:
    // 20..23 lies in lamp 3's 17..24, 510 would end at 513, and 30 channels from 17 would reach
    // 46, over lamp 5's 40..43. It then moves to 100 without a question and, on a yes, to 20.
    // Changing the order changes what each case tests.
    const Case cases[] = {
        {"overlap refused", 4, C::ColDmxStart, QStringLiteral("20"), false, true},
        {"past 512 refused", 4, C::ColDmxStart, QStringLiteral("510"), false, true},
        {"wider into lamp 5 refused", 2, C::ColChannels, QStringLiteral("30"), false, true},
        {"free address, no question", 4, C::ColDmxStart, QStringLiteral("100"), true, false},
        {"overlap sent on yes", 4, C::ColDmxStart, QStringLiteral("20"), true, true},
    };
    for (const Case& c : cases) {
        fake.sender.sent.clear();
        fake.prompts.questions.clear();
        fake.prompts.preselections.clear();
        // The answer also serves as the expected outcome: true means that one frame is sent and
        // the new text stays. For the free address it is never asked for.
        fake.prompts.answers = {c.answer};
        const QString before = grid->text(c.row, c.column);
        editCell(grid, c.row, c.column, c.text);
        EXPECT_EQ(fake.prompts.questions.size(), c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            // A habitual Enter must not accept a collision, so No has to be preselected.
            EXPECT_EQ(fake.prompts.preselections.front(), UserPrompts::Preselected::No) << c.name;
        }
        EXPECT_EQ(fake.sender.sent.size(), c.answer ? 1u : 0u) << c.name;
        EXPECT_EQ(grid->text(c.row, c.column), c.answer ? c.text : before) << c.name;
    }
    // The lists are cleared at the start of each pass, so this is the question of the last case.
    ASSERT_EQ(fake.prompts.questions.size(), 1);
    EXPECT_TRUE(fake.prompts.questions.front().contains(QStringLiteral("ID03 <Spot>")));
    EXPECT_TRUE(grid->isMarked(4, C::ColDmxStart));
    EXPECT_TRUE(grid->isMarked(2, C::ColDmxStart));
    EXPECT_TRUE(grid->cellToolTip(4, C::ColDmxStart).contains(QStringLiteral("ID03 <Spot>")));
    // The mark goes on both lamps, and each tooltip names the other one, not the lamp that was
    // edited.
    EXPECT_TRUE(grid->cellToolTip(2, C::ColDmxStart).contains(QStringLiteral("ID05 <Wash>")));
    EXPECT_FALSE(grid->isMarked(0, C::ColDmxStart));

    // The controller's answer moving lamp 5 away clears both marks.
    fake.dispatcher.dispatch(answer_frames::lamp(
        {.action = 1, .number = 5, .enabled = true, .dmxStart = 20, .channels = 4, .name = "Wash", .slot = 1}));
    // At 200..203 lamp 5 is clear of 17..24. The mark on lamp 3 must go too, although no answer
    // about lamp 3 arrived.
    fake.dispatcher.dispatch(lampAnswer(5, true, 200, 4, "Wash", 1));
    EXPECT_FALSE(grid->isMarked(4, C::ColDmxStart));
    EXPECT_FALSE(grid->isMarked(2, C::ColDmxStart));
}

TEST_F(PatchHelp, EnablingACollidingLampAsksInABoxThatStartsOnNo)
{
    QWidget owner;
    QtUserPrompts boxes(&owner, nullptr);
    // All services are the fixture's fakes except the prompts, which are real message boxes. The
    // second page hears the same dispatcher as the fixture's page.
    PageContext onScreen{fake.sender, fake.dispatcher, fake.scheduler, fake.model, fake.tableWrites,
                         fake.status, fake.exchange,   fake.transfer,  fake.reads, boxes};
    CDlgLampConfiguration boxed(onScreen);
    boxed.resize(1100, 800);
    boxed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&boxed));
    // The lamp is off, so its 20..23 occupies nothing yet. The collision arises only when the
    // toggle in row 6 is clicked.
    fake.dispatcher.dispatch(lampAnswer(7, false, 20, 4, "Par", 1));  // overlaps lamp 3 once enabled
    fake.sender.sent.clear();

    // The box blocks the click, so the probe has to press Enter while the click is still running.
    // Enter takes the preselected button, which has to be "否".
    const SeenBox seen = pressEnterOn([&] { clickCell(boxed.grid(), 6, C::ColEnabled); });
    QStringList yesNo{QStringLiteral("是"), QStringLiteral("否")};
    // Sorted so that the comparison does not depend on the order of the buttons in the box.
    yesNo.sort();
    EXPECT_EQ(seen.caption, patch_texts::prompt());
    EXPECT_EQ(seen.buttons, yesNo);
    EXPECT_EQ(seen.preselected, QStringLiteral("否"));
    EXPECT_TRUE(fake.sender.sent.empty());
    // The click had asked for on, so the refusal has to put the toggle back to off.
    EXPECT_FALSE(boxed.grid()->isOn(6, C::ColEnabled));
}

TEST_F(PatchHelp, EnabledLampsWithoutALibraryModelAreMarked)
{
    EditGrid* grid = page->grid();
    struct Case {
        const char* name;
        QByteArray answer;
        int row;
        bool marked;
    };
    // What counts is whether the slot has a name. Slot 3 was reported empty and is marked like
    // slot 0, while slot 2 passes although its model has no file here. A lamp that is not enabled
    // is never marked.
    const Case cases[] = {
        {"no slot", lampAnswer(8, true, 60, 2, "Bare", 0), 7, true},
        {"slot without library", lampAnswer(9, true, 70, 2, "Hollow", 3), 8, true},
        {"named slot", lampAnswer(10, true, 80, 2, "Fine", 2), 9, false},
        {"not enabled", lampAnswer(11, false, 90, 2, "Off", 0), 10, false},
    };
    for (const Case& c : cases) {
        fake.dispatcher.dispatch(c.answer);
        EXPECT_EQ(grid->isMarked(c.row, C::ColModel), c.marked) << c.name;
    }
    EXPECT_FALSE(grid->isMarked(20, C::ColModel)) << "an unused row";
    EXPECT_EQ(grid->cellToolTip(7, C::ColModel), patch_texts::lampWithoutModel());
}

TEST_F(PatchHelp, TheDmxMapShowsEachLampAsARunAndOverlapsInRed)
{
    DmxMapView* map = page->dmxMap();
    fake.dispatcher.dispatch(lampAnswer(6, true, 22, 4, "Over", 1));  // 22..25 over lamp 3's 22..24
    QApplication::processEvents();
    const QImage image = map->grab().toImage();
    struct Case {
        int address;
        QColor colour;
    };
    // The addresses sit on both sides of each edge: 16 and 17 where lamp 3 begins, 24 and 25 where
    // the overlap ends and lamp 6 goes on alone, 25 and 26 where lamp 6 ends.
    const Case cases[] = {
        {16, DmxMapView::freeColour()},    {17, DmxMapView::lampColour(3)}, {21, DmxMapView::lampColour(3)},
        {22, DmxMapView::overlapColour()}, {24, DmxMapView::overlapColour()}, {25, DmxMapView::lampColour(6)},
        {26, DmxMapView::freeColour()},    {43, DmxMapView::lampColour(5)}, {512, DmxMapView::freeColour()},
    };
    for (const Case& c : cases) {
        // A corner pixel: clear of the run's label.
        const QPoint probe = map->cellRect(c.address).bottomRight() - QPoint(2, 2);
        // The cell rectangle is in logical pixels and the grabbed image in device pixels, so the
        // point is scaled by the ratio. Without that a high-density screen would sample the wrong
        // cell.
        EXPECT_EQ(image.pixelColor(probe * image.devicePixelRatio()).rgb(), c.colour.rgb()) << c.address;
    }
    // A shared address returns both lamps, in ascending order of their numbers here.
    EXPECT_EQ(map->lampsAt(23), (QList<int>{3, 6}));
    EXPECT_TRUE(map->rect().contains(map->cellRect(512))) << "all 512 addresses are on the page";
}

TEST_F(PatchHelp, ALoadedSlotJoinsTheModelListWithItsChannelCount)
{
    EditGrid* grid = page->grid();
    // The file must be there before the edit below, as it is the source of the count. It is added
    // after the page was built, so a list of files read once at the start would miss it.
    writeLibraryFile(libraries, QStringLiteral("Wash"), libraryFileBytes(12));
    // The slot table after "<<" put Wash into slot 3.
    fake.reportLibraryNames({QStringLiteral("Beam"), QStringLiteral("摇头灯"), QStringLiteral("Wash")});
    EXPECT_EQ(grid->choices(C::ColModel),
              (QStringList{QStringLiteral("Beam"), QStringLiteral("摇头灯"), QStringLiteral("Wash")}));
    // Row 11 has had no answer from the controller, so the 12 in its channel cell can only come
    // from the new file.
    ASSERT_TRUE(editCell(grid, 11, C::ColModel, QStringLiteral("Wash")));
    EXPECT_EQ(grid->text(11, C::ColChannels), QStringLiteral("12"));
}
