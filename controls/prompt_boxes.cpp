/*
 * Builds the message boxes and file dialogs and gives them fixed Chinese labels. askYesNo() and
 * tell() fill in a Question and pass it to run(), which creates the box, names its buttons, sets
 * the default and waits for the answer. The two file choosers set up their dialog first, label it
 * last and return an empty string when nothing was chosen.
 */
#include "controls/prompt_boxes.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

namespace prompt_boxes {

namespace {

// A button added here needs a case in buttonText() as well; without one its label would be
// replaced by an empty text.
constexpr QMessageBox::StandardButton kNamed[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok,
                                                  QMessageBox::Cancel, QMessageBox::Close};

}  // namespace

QString defaultCaption()
{
    return QStringLiteral("提示");
}

QString buttonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return QStringLiteral("是");
    case QMessageBox::No: return QStringLiteral("否");
    case QMessageBox::Ok: return QStringLiteral("确定");
    case QMessageBox::Cancel: return QStringLiteral("取消");
    case QMessageBox::Close: return QStringLiteral("关闭");
    default: return {};
    }
}

void nameButtons(QMessageBox& box)
{
    for (QMessageBox::StandardButton which : kNamed) {
        // button() returns null for a button the box does not have.
        if (QAbstractButton* button = box.button(which))
            button->setText(buttonText(which));
    }
}

void nameButtons(QDialogButtonBox& box)
{
    for (QMessageBox::StandardButton which : kNamed) {
        // Both classes use the same numeric values for these buttons, so the cast finds the
        // matching one.
        if (QPushButton* button = box.button(static_cast<QDialogButtonBox::StandardButton>(which)))
            button->setText(buttonText(which));
    }
}

void nameFields(QFileDialog& dialog)
{
    // The accept mode must be set before this call, since it selects the title and the accept
    // label.
    const bool save = dialog.acceptMode() == QFileDialog::AcceptSave;
    dialog.setWindowTitle(save ? QStringLiteral("另存为") : QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("保存") : QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
}

QString qtFilter(const QString& filter)
{
    // Only the part before the first "|" is kept; a filter without one comes back whole.
    return filter.section(QLatin1Char('|'), 0, 0);
}

QMessageBox::StandardButton run(QWidget* parent, const Question& question)
{
    QMessageBox box(question.icon, question.caption.isEmpty() ? defaultCaption() : question.caption, question.text,
                    question.buttons, parent);
    nameButtons(box);
    // A preselected button that the box does not show is ignored, and Qt picks the default.
    if (question.buttons.testFlag(question.preselected))
        box.setDefaultButton(question.preselected);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool askYesNo(QWidget* parent, const QString& text, const QString& caption, QMessageBox::StandardButton preselected)
{
    Question question;
    question.text = text;
    question.caption = caption;
    question.preselected = preselected;
    // Whatever is not Yes counts as a refusal, closing the box included.
    return run(parent, question) == QMessageBox::Yes;
}

void tell(QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon)
{
    Question message;
    message.text = text;
    message.caption = caption;
    message.buttons = QMessageBox::Ok;
    // Question starts with Yes preselected, which an OK box does not have.
    message.preselected = QMessageBox::Ok;
    message.icon = icon;
    run(parent, message);
}

QString chooseSaveFile(QWidget* parent, const QString& filter, const QString& proposed, const QString& defaultSuffix)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtFilter(filter));
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    // A whole path is split: "/data/run.txt" opens in "/data" with "run.txt" filled in. A bare
    // name leaves the dialog's starting folder alone.
    const QFileInfo start(proposed);
    if (start.isAbsolute())
        dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.isAbsolute() ? start.fileName() : proposed);
    nameFields(dialog);
    // The second test keeps constFirst() from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString chooseOpenFile(QWidget* parent, const QString& filter, const QString& folder)
{
    QFileDialog dialog(parent, QString(), folder, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // This mode lets the user pick a single file that exists, so the first entry is the whole
    // answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    nameFields(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace prompt_boxes
