#include "tessary/app/tessary_view.h"

#include <QVBoxLayout>

#include "tessary/app/dlg_channel_def.h"
#include "tessary/app/dlg_fixture_check.h"
#include "tessary/app/dlg_light.h"
#include "tessary/app/tessary_prompts.h"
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
}

bool CTessaryView::onFileSave()
{
    page_->collectRecord();
    const QList<FixtureProblem> problems = checkFixture(page_->record());
    if (!problems.isEmpty()) {
        CDlgFixtureCheck check(problems, this);
        const int result = prompts_.runModal(check);
        if (result == CDlgFixtureCheck::GoToChannel) {
            if (check.chosenChannel() > 0) {
                page_->showChannelPage();
                page_->channelPage()->selectChannel(check.chosenChannel());
            } else {
                page_->showConfigurationPage();
            }
            return false;
        }
        if (result != CDlgFixtureCheck::SaveAnyway || anyBlocksSaving(problems))
            return false;
    }
    const QString path = prompts_.chooseSaveFile();
    if (path.isEmpty())
        return false;
    const fixture_file::SaveResult saved = fixture_file::save(path, page_->record());
    if (!saved.ok) {
        prompts_.tell(saved.message, kPromptCaption);
        return false;
    }
    return true;
}

void CTessaryView::onFileNew()
{
    // A save that did not happen keeps the edits.
    if (prompts_.askYesNo(kAskSave, kPromptCaption) && !onFileSave())
        return;
    page_->record().reset();
    page_->refreshPages();
}

void CTessaryView::onFileOpen()
{
    switch (prompts_.askYesNoCancel(kAskSave, kPromptCaption)) {
    case TessaryPrompts::Answer::Cancel:
        return;
    case TessaryPrompts::Answer::Yes:
        if (!onFileSave())
            return;
        break;
    case TessaryPrompts::Answer::No:
        break;
    }
    const QString path = prompts_.chooseOpenFile();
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
}

bool CTessaryView::queryClose()
{
    switch (prompts_.askYesNoCancel(kAskSave, kPromptCaption)) {
    case TessaryPrompts::Answer::Yes: return onFileSave();
    case TessaryPrompts::Answer::No: return true;
    case TessaryPrompts::Answer::Cancel: return false;
    }
    return false;
}
