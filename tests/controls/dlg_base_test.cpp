// Esc closes dialogs, never pages: a page inside another window has nothing to close.
#include "controls/dlg_base.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Sends Esc straight to the widget, then handles the events this has queued, so that callers see
// the final state.
void pressEscape(QWidget* target)
{
    QTest::keyClick(target, Qt::Key_Escape);
    QCoreApplication::processEvents();
}

// A main window showing one page, as the programs' views do.
struct PageInWindow {
    // The page is a child of the window and the field a child of the page, so the window deletes
    // both. It is declared first because the page's initialiser takes its address.
    QMainWindow window;
    CDlgBase* page = new CDlgBase(&window, CDlgBase::Placement::Embedded);
    QLineEdit* field = new QLineEdit(page);

    PageInWindow()
    {
        (new QVBoxLayout(page))->addWidget(field);
        window.setCentralWidget(page);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

TEST(DlgBaseEscape, APageInAWindowStaysShown)
{
    for (bool onField : {false, true}) {
        PageInWindow w;
        pressEscape(onField ? static_cast<QWidget*>(w.field) : w.page);
        // Visibility is the telling check: 0 is the result a dialog starts with and also the value
        // of QDialog::Rejected.
        EXPECT_TRUE(w.page->isVisible()) << "Esc on the " << (onField ? "field" : "page");
        EXPECT_EQ(w.page->result(), 0);
    }
}

TEST(DlgBaseEscape, ADialogOfItsOwnCloses)
{
    CDlgBase dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    pressEscape(&dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(DlgBaseEscape, APageInsideADialogClosesTheDialog)
{
    CDlgBase dialog;
    auto* page = new CDlgBase(&dialog, CDlgBase::Placement::Embedded);
    auto* field = new QLineEdit(page);
    (new QVBoxLayout(page))->addWidget(field);
    (new QVBoxLayout(&dialog))->addWidget(page);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // The key starts at the innermost widget. The embedded page must let it pass, so that the
    // dialog around it is the one that closes.
    pressEscape(field);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(DlgBaseEscape, LeavingAGridCellEditorWithEscKeepsThePage)
{
    PageInWindow w;
    auto* grid = new QTableWidget(3, 2, w.page);
    w.page->layout()->addWidget(grid);
    grid->setItem(1, 1, new QTableWidgetItem(QStringLiteral("12")));
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    grid->editItem(grid->item(1, 1));
    // The grid creates the cell editor itself when editing starts and gives it the focus, so the
    // test gets hold of it as the focus widget.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("99"));
    pressEscape(editor);
    // The first Esc belongs to the editor: it drops the typed 99 and the item keeps 12.
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("12"));
    pressEscape(QApplication::focusWidget() ? QApplication::focusWidget() : grid);  // the second Esc reaches the page
    EXPECT_TRUE(w.page->isVisible());
    EXPECT_TRUE(grid->isVisible());
}

}  // namespace
