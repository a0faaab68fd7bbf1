#pragma once
#include <QMessageBox>
#include <QString>

class QDialogButtonBox;
class QFileDialog;
class QWidget;

// The message boxes and file dialogs of both programs, built in one place so that they read
// alike: Chinese button texts whatever Qt translation is loaded ("是", "否", "确定", "取消"),
// the caption "提示" where none is given, and a question that can start on "否".
namespace prompt_boxes {

QString defaultCaption();  // "提示"
QString buttonText(QMessageBox::StandardButton button);
void nameButtons(QMessageBox& box);
void nameButtons(QDialogButtonBox& box);
// Qt's own file dialog; a native one names its fields in the desktop's language.
void nameFields(QFileDialog& dialog);

// "text (*.ext)|*.ext" -> "text (*.ext)".
QString qtFilter(const QString& filter);

struct Question {
    QString text;
    QString caption;  // empty: "提示"
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    // The button Enter presses; "否" before anything that cannot be undone.
    QMessageBox::StandardButton preselected = QMessageBox::Yes;
    QMessageBox::Icon icon = QMessageBox::Question;
};

// Modal until answered; the button clicked, or the escape button when the box was closed.
QMessageBox::StandardButton run(QWidget* parent, const Question& question);
bool askYesNo(QWidget* parent, const QString& text, const QString& caption = {},
              QMessageBox::StandardButton preselected = QMessageBox::Yes);
// An OK box; an empty caption gives "提示".
void tell(QWidget* parent, const QString& text, const QString& caption = {},
          QMessageBox::Icon icon = QMessageBox::Information);

// Empty when the user cancelled. The save dialog asks before overwriting and starts at
// `proposed` (a file name or a whole path); `defaultSuffix` is added to a name typed without one.
QString chooseSaveFile(QWidget* parent, const QString& filter, const QString& proposed,
                       const QString& defaultSuffix = {});
QString chooseOpenFile(QWidget* parent, const QString& filter, const QString& folder = {});

}  // namespace prompt_boxes
