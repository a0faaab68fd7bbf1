/*
 * Puts a page's modal steps on screen. Questions, messages and file dialogs go straight to the
 * shared prompt boxes under the current parent window, while progress and waiting use two
 * longer-lived dialogs. The progress dialog is handed in from outside; the wait dialog is made
 * here at the first runWait() and reused. Both are held by pointers that turn null when the dialog
 * is deleted elsewhere, so they are tested before use.
 */
#include "vantor/page/qt_user_prompts.h"

#include "controls/prompt_boxes.h"
#include "vantor/transfer/dlg_progress.h"
#include "vantor/transfer/dlg_progress1.h"

#include <QApplication>

QtUserPrompts::QtUserPrompts(QWidget* parent, CDlgProgress* progressDialog)
    : parent_(parent), progressDialog_(progressDialog)
{
}

QtUserPrompts::~QtUserPrompts()
{
    // Null when the parent window has already deleted the dialog, and deleting null does nothing.
    delete waitDialog_.data();
}

void QtUserPrompts::setParentWidget(QWidget* parent)
{
    // Applies to prompts opened from now on; a wait dialog already made keeps the parent it was
    // created with.
    parent_ = parent;
}

QString QtUserPrompts::qtFilter(const QString& filter)
{
    return prompt_boxes::qtFilter(filter);
}

QString QtUserPrompts::chooseOpenFile(const QString& filter, const QString&, const QString& folder)
{
    return prompt_boxes::chooseOpenFile(parent_, filter, folder);
}

QString QtUserPrompts::chooseSaveFile(const QString& filter, const QString& defaultName)
{
    // Takes the extension from the pattern after the bar: "text (*.scn)|*.scn" gives "*.scn", then
    // "scn". A pattern such as "*.*" leaves "*", which is no usable extension and is cleared.
    QString suffix = filter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char('.'), -1);
    if (suffix.contains(QLatin1Char('*')))
        suffix.clear();
    return prompt_boxes::chooseSaveFile(parent_, filter, defaultName, suffix);
}

bool QtUserPrompts::ask(const QString& question, const QString& caption, Preselected preselected)
{
    return prompt_boxes::askYesNo(parent_, question, caption,
                                  preselected == Preselected::No ? QMessageBox::No : QMessageBox::Yes);
}

void QtUserPrompts::tell(const QString& text, const QString& caption)
{
    prompt_boxes::tell(parent_, text, caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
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
