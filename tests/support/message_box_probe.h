#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// What a message box showed a person: its caption, its buttons and the one Enter presses.
struct SeenBox {
    QString caption;
    QStringList buttons;  // sorted
    QString preselected;
};

inline QMessageBox* shownMessageBox()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return box;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Runs `show`; once its box is up, notes what it shows and presses Enter on it.
inline SeenBox pressEnterOn(const std::function<void()>& show)
{
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        QMessageBox* box = shownMessageBox();
        if (!box)
            return;
        seen.caption = box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        seen.buttons.sort();
        if (box->defaultButton())
            seen.preselected = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    show();
    return seen;
}
