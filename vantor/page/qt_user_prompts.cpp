#include "vantor/page/qt_user_prompts.h"

#include "vantor/transfer/dlg_progress.h"
#include "vantor/transfer/dlg_progress1.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kPrompt = QStringLiteral("提示");

// Installers read Chinese; a missing Qt translation must not leave "Yes"/"No" on the buttons.
void nameButtons(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}, {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}};
    for (const auto& [which, text] : names) {
        if (QAbstractButton* button = box.button(which))
            button->setText(QString::fromUtf8(text));
    }
}

// The same for Qt's own file dialog; a native one names its fields in the desktop's language.
void nameFields(QFileDialog& dialog)
{
    const bool save = dialog.acceptMode() == QFileDialog::AcceptSave;
    dialog.setWindowTitle(save ? QStringLiteral("另存为") : QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型:"));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("保存") : QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
}

}  // namespace

QtUserPrompts::QtUserPrompts(QWidget* parent, CDlgProgress* progressDialog)
    : parent_(parent), progressDialog_(progressDialog)
{
}

QtUserPrompts::~QtUserPrompts()
{
    delete waitDialog_.data();
}

void QtUserPrompts::setParentWidget(QWidget* parent)
{
    parent_ = parent;
}

QString QtUserPrompts::qtFilter(const QString& filter)
{
    return filter.section(QLatin1Char('|'), 0, 0);
}

QString QtUserPrompts::chooseOpenFile(const QString& filter, const QString&, const QString& folder)
{
    QFileDialog dialog(parent_, QString(), folder, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    nameFields(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtUserPrompts::chooseSaveFile(const QString& filter, const QString& defaultName)
{
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtFilter(filter));
    const QString suffix = filter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char('.'), -1);
    if (!suffix.isEmpty() && !suffix.contains(QLatin1Char('*')))
        dialog.setDefaultSuffix(suffix);
    dialog.selectFile(defaultName);
    nameFields(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtUserPrompts::ask(const QString& question, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? kPrompt : caption, question,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    nameButtons(box);
    return box.exec() == QMessageBox::Yes;
}

void QtUserPrompts::tell(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Information, caption.isEmpty() ? QApplication::applicationDisplayName() : caption,
                    text, QMessageBox::Ok, parent_);
    nameButtons(box);
    box.exec();
}

void QtUserPrompts::runProgress()
{
    if (progressDialog_)
        progressDialog_->runModal();
}

void QtUserPrompts::closeProgress()
{
    // The operation was refused and is no longer running, so the dialog closes without asking.
    if (progressDialog_ && progressDialog_->isVisible())
        progressDialog_->done(QDialog::Rejected);
}

void QtUserPrompts::runWait(const QString& caption, const QString& message, const std::function<void()>& start)
{
    if (!waitDialog_)
        waitDialog_ = new CDlgProgress1(parent_);
    waitDialog_->setCaption(caption);
    waitDialog_->setMessage(message);
    waitDialog_->arm();
    if (start)
        start();
    waitDialog_->runModal();
}

void QtUserPrompts::closeWait()
{
    if (waitDialog_)
        waitDialog_->answerArrived();
}
