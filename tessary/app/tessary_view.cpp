/*
 * Moves one document between the page's record and a file. The copy in saved_ is the baseline that
 * the page's current fixture is compared with to tell whether there are edits. New and Open first
 * offer to save, then replace the record, refresh the pages, take a new baseline and only then
 * announce the file. Saving collects the record, checks it, settles the path and writes; a false
 * result at any stage also stops the command that asked for the save.
 */
#include "tessary/app/tessary_view.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>

#include "tessary/app/dlg_channel_def.h"
#include "tessary/app/dlg_fixture_check.h"
#include "tessary/app/dlg_light.h"
#include "tessary/app/dlg_light_configuration.h"
#include "tessary/app/tessary_prompts.h"
#include "tessary/rules/document_rules.h"
#include "tessary/rules/fixture_check.h"
#include "tessary/rules/fixture_file.h"

namespace {

const QString kAskSave = QStringLiteral("是否保存文件?");

}  // namespace

CTessaryView::CTessaryView(TessaryPrompts& prompts, QWidget* parent) : QWidget(parent), prompts_(prompts)
{
    page_ = new CDlgLight(prompts, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    // Taken once the page exists, so an untouched new window does not ask to be saved.
    markUnmodified();
}

bool CTessaryView::isModified() const
{
    return !document_rules::sameFileContent(page_->currentFixture(), saved_);
}

QString CTessaryView::libraryFolder() const
{
    // Looked up on disk at each call, so a folder created while the program runs is found.
    for (const QString& folder : libraryFolders_) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

void CTessaryView::markUnmodified()
{
    saved_ = page_->currentFixture();
}

void CTessaryView::setCurrentFile(const QString& path)
{
    // Saving again under the same name sends no change; the saved signal still reports it.
    if (currentFile_ == path)
        return;
    currentFile_ = path;
    emit currentFileChanged(path);
}

bool CTessaryView::onFileSave()
{
    return save(Destination::CurrentFile);
}

bool CTessaryView::onFileSaveAs()
{
    return save(Destination::Ask);
}

bool CTessaryView::save(Destination destination)
{
    // Must come first, as both the check and the writer read the record rather than the page's
    // widgets.
    page_->collectRecord();
    const QList<FixtureProblem> problems = checkFixture(page_->record());
    if (!problems.isEmpty()) {
        CDlgFixtureCheck check(problems, this);
        const int result = prompts_.runModal(check);
        if (result == CDlgFixtureCheck::GoToChannel) {
            // Channel 0 marks a problem of the fixture as a whole, which is put right on the
            // configuration page.
            if (check.chosenChannel() > 0) {
                page_->showChannelPage();
                page_->channelPage()->selectChannel(check.chosenChannel());
            } else {
                page_->showConfigurationPage();
            }
            return false;
        }
        // Choosing to save anyway gets past warnings only; one blocking problem is enough to stop
        // here.
        if (result != CDlgFixtureCheck::SaveAnyway || anyBlocksSaving(problems))
            return false;
    }
    // Save As starts with no path and so always asks, as does Save before the document has a file.
    QString path = destination == Destination::CurrentFile ? currentFile_ : QString();
    if (path.isEmpty()) {
        const QString model = page_->configurationPage()->modelBox()->text();
        path = prompts_.chooseSaveFile(document_rules::proposedSavePath(currentFile_, model, libraryFolder()));
        if (path.isEmpty())
            return false;
    }
    const fixture_file::SaveResult written = fixture_file::save(path, page_->record());
    if (!written.ok) {
        prompts_.tell(written.message, kPromptCaption);
        return false;
    }
    // Reached only after a successful write. The baseline is renewed before the signals, so their
    // listeners already see an unmodified document.
    markUnmodified();
    setCurrentFile(path);
    emit saved(path);
    return true;
}

bool CTessaryView::offerToSave(bool withCancel)
{
    if (!isModified())
        return true;
    // No drops the edits and lets the caller go on; Yes lets it go on only if the save succeeded.
    if (!withCancel)
        return !prompts_.askYesNo(kAskSave, kPromptCaption) || onFileSave();
    switch (prompts_.askYesNoCancel(kAskSave, kPromptCaption)) {
    case TessaryPrompts::Answer::Yes: return onFileSave();
    case TessaryPrompts::Answer::No: return true;
    case TessaryPrompts::Answer::Cancel: return false;
    }
    return false;
}

void CTessaryView::onFileNew()
{
    // A save that did not happen keeps the edits.
    if (!offerToSave(false))
        return;
    // The baseline comes from the page, so the pages must show the emptied record before it is
    // taken.
    page_->record().reset();
    page_->refreshPages();
    markUnmodified();
    setCurrentFile({});
}

void CTessaryView::onFileOpen()
{
    if (!offerToSave(true))
        return;
    const QString folder = currentFile_.isEmpty() ? libraryFolder() : QFileInfo(currentFile_).absolutePath();
    const QString path = prompts_.chooseOpenFile(folder);
    if (path.isEmpty())
        return;
    // Read apart from the record, so a file that fails leaves the edits as they were.
    fixture_file::OpenResult opened = fixture_file::open(path);
    if (opened.status != fixture_file::OpenResult::Status::Ok) {
        prompts_.tell(opened.message, kPromptCaption);
        return;
    }
    page_->record() = std::move(opened.fixture);
    page_->refreshPages();
    markUnmodified();
    setCurrentFile(path);
}

bool CTessaryView::queryClose()
{
    return offerToSave(true);
}
