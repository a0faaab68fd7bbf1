/*
 * Carries out the page's questions, file choices and waits as modal Qt dialogs. The progress
 * dialog is borrowed through a guarded pointer, while the wait dialog is created here. Both file
 * choosers return an empty string when the user cancels, so callers test for that.
 */
#include "vantor/storage/qt_backup_restore_dialogs.h"

#include "vantor/transfer/dlg_progress.h"
#include "vantor/transfer/dlg_progress1.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
const QString kPrompt = QStringLiteral("提示");
}

// With a parent, the wait dialog becomes its child and is deleted together with it.
QtBackupRestoreDialogs::QtBackupRestoreDialogs(QWidget* parent, CDlgProgress* progressDialog)
    : parent_(parent), progressDialog_(progressDialog), waitDialog_(new CDlgProgress1(parent))
{
}

QtBackupRestoreDialogs::~QtBackupRestoreDialogs()
{
    // Without a parent the wait dialog is ours to delete.
    if (!parent_)
        delete waitDialog_;
}

QString QtBackupRestoreDialogs::qtFilter(const QString& filter)
{
    return filter.section(QLatin1Char('|'), 0, 0);
}

// The default extension is ignored.
QString QtBackupRestoreDialogs::chooseOpenFile(const QString& filter, const QString&)
{
    return QFileDialog::getOpenFileName(parent_, QString(), QString(), qtFilter(filter));
}

QString QtBackupRestoreDialogs::chooseSaveFile(const QString& filter, const QString& defaultName)
{
    // A dialog object is used instead of the static helper because the default suffix can only be
    // set on an instance.
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtFilter(filter));
    // For "text (*.bin)|*.bin" this takes "*.bin" and then "bin". "*.*" yields "*", which the next
    // test rejects, and a filter without a bar yields nothing, so neither sets a suffix.
    const QString suffix = filter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char('.'), -1);
    if (!suffix.isEmpty() && !suffix.contains(QLatin1Char('*')))
        dialog.setDefaultSuffix(suffix);
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtBackupRestoreDialogs::ask(const QString& question)
{
    // Anything but Yes counts as no, including closing the box.
    return QMessageBox::question(parent_, kPrompt, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtBackupRestoreDialogs::tell(const QString& text, const QString& caption)
{
    QMessageBox::information(parent_, caption.isEmpty() ? QApplication::applicationDisplayName() : caption, text);
}

void QtBackupRestoreDialogs::runProgress()
{
    // The guarded pointer turns null if the dialog is destroyed elsewhere, and the step is then
    // skipped.
    if (progressDialog_)
        progressDialog_->runModal();
}

void QtBackupRestoreDialogs::closeProgress()
{
    // The operation was refused and is no longer running, so the dialog closes without asking.
    if (progressDialog_ && progressDialog_->isVisible())
        progressDialog_->done(QDialog::Rejected);
}

void QtBackupRestoreDialogs::runWait(const QString& caption, const QString& message)
{
    waitDialog_->setCaption(caption);
    waitDialog_->setMessage(message);
    waitDialog_->arm();
    waitDialog_->runModal();
}

void QtBackupRestoreDialogs::closeWait()
{
    waitDialog_->answerArrived();
}
