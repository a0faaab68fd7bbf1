#pragma once
#include "vantor/patch/edit_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Edits one cell the way a user does: opens its editor, types, presses Enter, and lets the
// grid's queued end of edit run.
inline bool editCell(EditGrid* grid, int row, int column, const QString& text)
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    QApplication::processEvents();
    QWidget* editor = nullptr;
    if (auto* combo = grid->viewport()->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        combo->setEditText(text);
        editor = combo;
    } else if (auto* line = grid->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        line->setText(text);
        editor = line;
    }
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    if (grid->editorOpen()) {
        // A refused edit opened the editor again; the user gives up.
        if (QWidget* again = QApplication::focusWidget())
            QTest::keyClick(again, Qt::Key_Escape);
        QApplication::processEvents();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Clicks a toggle cell.
inline void clickCell(EditGrid* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}
