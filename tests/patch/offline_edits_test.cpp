// Grid cells that write to the controller follow the link: offline they open no editor, flip no
// toggle and say why; an editor open when the link drops keeps its text until it can be sent.
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/patch_texts.h"

#include "answer_frames.h"
#include "fake_page_context.h"
#include "grid_driver.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What differs between the lamp page and the group page, so that both tests can run the same steps
// on each. The grid and note functions cast the page back to its own class, so they must be given
// the page that make built.
struct GridCase {
    const char* page;
    std::function<CDlgBase*(FakePageContext&)> make;
    std::function<void(FakePageContext&)> report;  // the reads after connecting
    std::function<EditGrid*(CDlgBase&)> grid;
    std::function<QWidget*(CDlgBase&)> note;
    // Row of the grid, counted from 0: row 2 is lamp 3, row 0 is group 1.
    int row;
    int nameColumn;
    int toggleColumn;
    std::uint8_t sub;  // sub-command of the record written
};

std::vector<GridCase> gridCases()
{
    return {
        {"lamps",
         [](FakePageContext& f) -> CDlgBase* { return new CDlgLampConfiguration(f.context); },
         [](FakePageContext& f) {
             // Lamp 3 is reported because the case edits row 2; its name and toggle then have
             // known values to compare with.
             f.dispatcher.dispatch(answer_frames::lamp({.number = 3, .enabled = true, .dmxStart = 17, .channels = 8,
                                                        .name = "Spot", .slot = 1}));
         },
         [](CDlgBase& p) { return static_cast<CDlgLampConfiguration&>(p).grid(); },
         [](CDlgBase& p) { return static_cast<CDlgLampConfiguration&>(p).offlineNote(); }, 2,
         CDlgLampConfiguration::ColName, CDlgLampConfiguration::ColEnabled, 0x01},
        {"groups",
         [](FakePageContext& f) -> CDlgBase* { return new CDlgLampGroup(f.context); },
         [](FakePageContext& f) {
             for (int g = 1; g <= 30; ++g)
                 f.reportGroup(g, true);
         },
         [](CDlgBase& p) { return static_cast<CDlgLampGroup&>(p).grid(); },
         [](CDlgBase& p) { return static_cast<CDlgLampGroup&>(p).offlineNote(); }, 0, CDlgLampGroup::ColName,
         CDlgLampGroup::ColEnabled, 0x02},
    };
}

// A page in the state the tests start from: connected, its records read, shown, and with no frame
// on the sender. The link is up before the page is made, and the reports come after it, since only
// an existing page can take them in.
struct OpenPage {
    explicit OpenPage(const GridCase& c)
    {
        fake.status.connectAs(0xB3);
        page.reset(c.make(fake));
        c.report(fake);
        page->resize(900, 600);
        page->show();
        grid = c.grid(*page);
        // Drops whatever building and filling the page sent, so that the tests count only frames
        // caused by their own edits.
        fake.sender.sent.clear();
    }
    // Declared before page on purpose: members are destroyed in reverse order, so the page goes
    // first and its context is still there while it does.
    FakePageContext fake;
    std::unique_ptr<CDlgBase> page;
    EditGrid* grid = nullptr;
};

// Returns the line edit of the open cell editor, or null when there is none. Item views make their
// editors direct children of the viewport, so deeper widgets are left out of the search.
QLineEdit* openLineEditor(EditGrid* grid)
{
    return grid->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

TEST(OfflineGridEdits, CellsOpenNoEditorOfflineSayWhyAndWorkOnceConnected)
{
    for (const GridCase& c : gridCases()) {
        OpenPage open(c);
        EditGrid* grid = open.grid;
        // Set up before the link drops, so that it sees both refusals.
        QSignalSpy refused(grid, &EditGrid::writeRefused);
        const QString before = grid->text(c.row, c.nameColumn);
        const bool wasOn = grid->isOn(c.row, c.toggleColumn);

        EXPECT_FALSE(c.note(*open.page)->isVisible()) << c.page;
        open.fake.status.setConnected(false);
        EXPECT_TRUE(c.note(*open.page)->isVisible()) << c.page << ": the page says why";
        EXPECT_TRUE(grid->isEnabled()) << c.page << ": the rows stay readable";
        EXPECT_FALSE(editCell(grid, c.row, c.nameColumn, QStringLiteral("Neu"))) << c.page << ": no editor offline";
        clickCell(grid, c.row, c.toggleColumn);
        QApplication::processEvents();
        EXPECT_EQ(grid->text(c.row, c.nameColumn), before) << c.page;
        EXPECT_EQ(grid->isOn(c.row, c.toggleColumn), wasOn) << c.page;
        EXPECT_TRUE(open.fake.sender.sent.empty()) << c.page;
        // Two refusals: one for the attempt to edit the name, one for the click on the toggle. The
        // test must stop here on a wrong count, because the next line reads the first entry.
        ASSERT_EQ(refused.count(), 2) << c.page;
        EXPECT_EQ(refused.at(0).at(0).toString(), patch_texts::needsConnection()) << c.page;
        EXPECT_TRUE(grid->cellToolTip(c.row, c.nameColumn).contains(patch_texts::needsConnection())) << c.page;
        EXPECT_TRUE(grid->cellToolTip(c.row, c.toggleColumn).contains(patch_texts::needsConnection())) << c.page;

        open.fake.status.setConnected(true);
        // The records are reported again after the link is back, as after the first connection,
        // and only then is the cell edited.
        c.report(open.fake);
        EXPECT_FALSE(c.note(*open.page)->isVisible()) << c.page;
        EXPECT_FALSE(grid->cellToolTip(c.row, c.nameColumn).contains(patch_texts::needsConnection())) << c.page;
        EXPECT_TRUE(editCell(grid, c.row, c.nameColumn, QStringLiteral("Neu"))) << c.page;
        // Exactly one frame shows that the offline attempts were dropped and not kept back for
        // sending later.
        ASSERT_EQ(open.fake.sender.sent.size(), 1u) << c.page;
        // Byte 4 of the frame is the sub-command, 1 for a lamp record and 2 for a group record.
        EXPECT_EQ(std::uint8_t(open.fake.sender.sent.front().frame.at(4)), c.sub) << c.page;
        EXPECT_TRUE(open.fake.sender.sent.front().frame.contains("Neu")) << c.page;
    }
}

TEST(OfflineGridEdits, TextTypedWhenTheLinkDropsWaitsInItsEditorUntilItCanBeSent)
{
    for (const GridCase& c : gridCases()) {
        OpenPage open(c);
        EditGrid* grid = open.grid;
        const QModelIndex index = grid->model()->index(c.row, c.nameColumn);
        grid->setCurrentIndex(index);
        grid->edit(index);
        QLineEdit* editor = openLineEditor(grid);
        ASSERT_NE(editor, nullptr) << c.page;
        editor->setText(QStringLiteral("Typed"));

        open.fake.status.setConnected(false);
        // Return asks the grid to commit while the link is down; the text may be neither sent nor
        // lost.
        QTest::keyClick(editor, Qt::Key_Return);
        // Closing and reopening an editor may run through queued events that queue further ones,
        // so several rounds are processed.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // processEvents called directly from a test does not carry out deleteLater, so pending
        // deletions are carried out here. A closed editor is then really gone and cannot be found
        // by the search below.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(open.fake.sender.sent.empty()) << c.page;
        ASSERT_TRUE(grid->editorOpen()) << c.page;
        // Looked up anew because the grid may have put another editor in place of the first; the
        // old pointer must not be used from here on.
        QLineEdit* again = openLineEditor(grid);
        ASSERT_NE(again, nullptr) << c.page;
        EXPECT_EQ(again->text(), QStringLiteral("Typed")) << c.page;

        open.fake.status.setConnected(true);
        // These reports arrive while the editor is open. They must not replace the typed text,
        // since the frame sent below has to contain it.
        c.report(open.fake);
        QTest::keyClick(again, Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // One frame in all: the Return pressed offline left nothing behind that is sent in
        // addition.
        ASSERT_EQ(open.fake.sender.sent.size(), 1u) << c.page;
        EXPECT_TRUE(open.fake.sender.sent.front().frame.contains("Typed")) << c.page;
        EXPECT_EQ(grid->text(c.row, c.nameColumn), QStringLiteral("Typed")) << c.page;
    }
}
