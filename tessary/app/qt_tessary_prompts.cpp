/*
 * Answers the TessaryPrompts questions with real dialogs, passing the stored parent to
 * prompt_boxes and translating between the interface's enums and QMessageBox buttons. A dialog
 * handed to runModal is simply executed and keeps the parent it was made with.
 */
#include "tessary/app/qt_tessary_prompts.h"

#include <QDialog>

#include "controls/prompt_boxes.h"

namespace {

const QString kFilter = QStringLiteral("文件 (*.dat)|*.dat");

}  // namespace

QString QtTessaryPrompts::chooseSaveFile(const QString& proposed)
{
    // No default extension, as the file is named in full.
    return prompt_boxes::chooseSaveFile(parent_, kFilter, proposed);
}

QString QtTessaryPrompts::chooseOpenFile(const QString& folder)
{
    return prompt_boxes::chooseOpenFile(parent_, kFilter, folder);
}

bool QtTessaryPrompts::askYesNo(const QString& text, const QString& caption, Preselected preselected)
{
    return prompt_boxes::askYesNo(parent_, text, caption,
                                  preselected == Preselected::No ? QMessageBox::No : QMessageBox::Yes);
}

TessaryPrompts::Answer QtTessaryPrompts::askYesNoCancel(const QString& text, const QString& caption)
{
    prompt_boxes::Question question;
    question.text = text;
    question.caption = caption;
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (prompt_boxes::run(parent_, question)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Whatever is neither Yes nor No counts as Cancel, so a caller never takes an unclear answer
    // as leave to drop edits.
    default: return Answer::Cancel;
    }
}

void QtTessaryPrompts::tell(const QString& text, const QString& caption)
{
    prompt_boxes::tell(parent_, text, caption);
}

int QtTessaryPrompts::runModal(QDialog& dialog)
{
    return dialog.exec();
}
