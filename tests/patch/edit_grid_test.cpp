// The grid layer's edit cycle: begin, end with the old value, refusal that restores the value
// and edits the cell again, answers that arrive while a cell is edited.
#include "vantor/patch/edit_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using E = EditGrid::Editor;

// Records every call of the two hooks, so that tests can check how often an edit began and ended
// as well as what the cell shows.
class EditGridCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests address columns by their position here. The last value limits the text length:
        // 3 cuts "12345" to "123" in Digits, and 0 sets no limit.
        grid = std::make_unique<EditGrid>(std::vector<EditGrid::Column>{{"ID", 40, E::None, 0},
                                                                        {"On", 37, E::Toggle, 0},
                                                                        {"Name", 150, E::Text, 0},
                                                                        {"Model", 150, E::DropDown, 0},
                                                                        {"Digits", 100, E::Text, 3}},
                                          5);
        grid->setChoices(3, {"A", "B", "3#"});
        grid->setBeginEdit([this](int row, int column, const QString& old) { begins.push_back({row, column, old}); });
        // The edit is recorded before it is judged, so refused edits are counted in ends too.
        // Returning false refuses the edit, and the text "bad" is what triggers it.
        grid->setEndEdit([this](const EditGrid::CellEdit& edit) {
            ends.push_back(edit);
            return edit.newText != QStringLiteral("bad");
        });
        grid->resize(600, 300);
        grid->show();
        // Editors are checked for visibility and clicks are aimed at cell rectangles, so the
        // window has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    // Opens the cell's editor, or finds the one that a refusal has already opened again. Returns
    // null if the cell has no editor.
    QWidget* openEditor(int row, int column)
    {
        // Closed editors are deleted later, not at once. Without this flush the search below could
        // return the editor of an earlier edit.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        grid->setCurrentIndex(grid->model()->index(row, column));
        grid->edit(grid->model()->index(row, column));
        QApplication::processEvents();
        // Only direct children are searched, because an editable combo box has a line edit of its
        // own inside, which a deep search would return in place of the combo.
        if (auto* line = grid->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); line && line->isVisible())
            return line;
        return grid->viewport()->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // A combo box takes the whole text at once, so an entry outside its choices, such as "bad",
    // can be tried. A line edit gets single key strokes, so a length limit acts as it does for a
    // user.
    static void type(QWidget* editor, const QString& text)
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setEditText(text);
        } else {
            auto* line = static_cast<QLineEdit*>(editor);
            line->clear();
            QTest::keyClicks(line, text);
        }
    }

    // ends is filled during the event turns here, not by the key press, so look at it only after
    // this returns. Three turns cover the two steps named below with one to spare.
    void commit(QWidget* editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        // The end hook runs on the next turn, and a refused cell is edited again on the one after.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    struct Begin {
        int row, column;
        QString old;
    };
    std::unique_ptr<EditGrid> grid;
    std::vector<Begin> begins;
    std::vector<EditGrid::CellEdit> ends;
};

}  // namespace

TEST_F(EditGridCycle, AcceptRefuseRestore)
{
    struct Case {
        const char* name;
        int column;
        QString before;
        QString typed;
        QString after;    // the cell once the hook has spoken
        bool editsAgain;  // the refused cell's editor is open again
    };
    const std::vector<Case> cases = {
        {"text accepted", 2, "old", "new", "new", false},
        {"text refused", 2, "old", "bad", "old", true},
        {"unchanged text still ends the edit", 2, "same", "same", "same", false},
        {"drop-down entry", 3, "A", "B", "B", false},
        {"drop-down refused", 3, "A", "bad", "A", true},
        {"digits column keeps its length", 4, "1", "12345", "123", false},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Each case uses the next row, wrapping at the end, so neighbouring cases do not work on
        // the same cell.
        row = (row + 1) % grid->rowCount();
        begins.clear();
        ends.clear();
        grid->setText(row, c.column, c.before);
        QWidget* editor = openEditor(row, c.column);
        ASSERT_NE(editor, nullptr) << c.name;
        // Must stop the test on failure, since begins[0] is read next.
        ASSERT_EQ(begins.size(), 1u) << c.name;
        EXPECT_EQ(begins[0].old, c.before) << c.name;
        EXPECT_TRUE(grid->isEditing()) << c.name;
        type(editor, c.typed);
        commit(editor);
        ASSERT_EQ(ends.size(), 1u) << c.name;
        EXPECT_EQ(ends[0].row, row) << c.name;
        EXPECT_EQ(ends[0].column, c.column) << c.name;
        EXPECT_EQ(ends[0].oldText, c.before) << c.name;
        EXPECT_EQ(grid->text(row, c.column), c.after) << c.name;
        EXPECT_EQ(grid->editorOpen(), c.editsAgain) << c.name;
        // After a refusal the old text is back, the row is still selected and the editor is open.
        // Escape then has to end the edit without changing the cell.
        if (c.editsAgain) {
            EXPECT_EQ(grid->selectedRow(), row) << c.name;
            QWidget* again = openEditor(row, c.column);
            ASSERT_NE(again, nullptr);
            QTest::keyClick(again, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_FALSE(grid->isEditing()) << c.name;
            EXPECT_EQ(grid->text(row, c.column), c.before) << c.name;
        }
    }
}

// Three values are in play: "old" when the edit began, "from controller" written to the cell
// meanwhile, and "typed" in the editor. The end hook gets the first as its old text, and the
// accepted edit overwrites the second.
TEST_F(EditGridCycle, AnswerWhileEditingReachesTheCellButNotTheEditor)
{
    grid->setText(0, 2, "old");
    auto* editor = qobject_cast<QLineEdit*>(openEditor(0, 2));
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    grid->setText(0, 2, "from controller");
    EXPECT_EQ(editor->text(), QStringLiteral("typed"));
    commit(editor);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].oldText, QStringLiteral("old"));
    EXPECT_EQ(grid->text(0, 2), QStringLiteral("typed"));
}

// A refusal must not write back the text from the start of the edit, or "old" would hide the newer
// value from the controller.
TEST_F(EditGridCycle, RefusalAfterAnAnswerKeepsTheAnswer)
{
    grid->setText(0, 2, "old");
    auto* editor = qobject_cast<QLineEdit*>(openEditor(0, 2));
    ASSERT_NE(editor, nullptr);
    grid->setText(0, 2, "from controller");
    editor->setText("bad");
    commit(editor);
    EXPECT_EQ(grid->text(0, 2), QStringLiteral("from controller"));
}

// A toggle has no editor. Its end is checked right after the click or key, without the event turns
// that a text edit needs, and oldOn and newOn carry the state in place of the texts.
TEST_F(EditGridCycle, ToggleByMouseAndSpaceReportsOldAndNewImage)
{
    grid->setOn(1, 1, true);
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].oldOn);
    EXPECT_FALSE(ends[0].newOn);
    EXPECT_FALSE(grid->isOn(1, 1));
    // Space goes to the current cell of the focused grid, so both are set before the key is sent.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid.get(), Qt::Key_Space);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(ends[1].newOn);
    EXPECT_TRUE(grid->isOn(1, 1));
}

TEST_F(EditGridCycle, DisabledRowIsNotEdited)
{
    grid->setRowEnabled(2, false);
    EXPECT_FALSE(grid->isRowEnabled(2));
    // Asks for the editor directly, so the refusal must come from the disabled row and not from
    // the way the edit was started. The click below tries the same on a toggle, which would report
    // an end.
    grid->edit(grid->model()->index(2, 2));
    QApplication::processEvents();
    EXPECT_TRUE(begins.empty());
    const QRect cell = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(ends.empty());
    grid->setRowEnabled(2, true);
    EXPECT_TRUE(grid->isRowEnabled(2));
}
