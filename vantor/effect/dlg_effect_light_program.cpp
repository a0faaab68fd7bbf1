/*
 * Builds the effect light program page and turns its buttons and menu into calls on
 * EffectTimeLine, frames to the controller and dialogs. chooseMode is the centre: it stops a
 * running preview, switches the time line, refreshes the controls and reads the mode again.
 * Showing the page, loading and copying come back to it, so that the page shows what the
 * controller holds. Menu commands run through runMenuCommand, where row 0 is the segment row and
 * the other rows are groups. selection_ carries the mode, and for block editing also the row and
 * block.
 */
#include "vantor/effect/dlg_effect_light_program.h"

#include "controls/my_color_button.h"
#include "controls/wheel_policy.h"
#include "vantor/effect/dlg_effect_light_scene_program.h"
#include "vantor/effect/effect_menu_items.h"
#include "vantor/effect/effect_modes.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/single_program_transfer.h"
#include "vantor/page/user_prompts.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/timeline/time_line_strips.h"
#include "vantor/timeline/time_line_model.h"
#include "vantor/model/data_model.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using C = EffectMenuCommand;
using Refusal = EffectTimeLine::Refusal;

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kChooseMode = QStringLiteral("请选择模式！");
// Shared by backup and load, so both work with the same .scn filter and extension.
const single_program_transfer::Files kFiles{TransferKind::SceneEffectBackup, TransferKind::SceneEffectLoad,
                                             QStringLiteral("文件 (*.scn)|*.scn"), QStringLiteral(".scn")};
const QString kPreview = QStringLiteral("预览");
const QString kStop = QStringLiteral("停止");
const QString kCopyCaption = QStringLiteral("复制进度");
const QString kDeleteAllQuestion = QStringLiteral("是否删除所有时间块？");
constexpr int kPreviewDelayMs = 100;

}  // namespace

// Builds the time line first, then the controls that show it, and applies the link state last,
// because setConnected touches the buttons, the time line and its view.
CDlgEffectLightProgram::CDlgEffectLightProgram(PageContext& context, QWidget* parent,
                                               std::vector<EffectPageDialogEntry> dialogs)
    : CDlgBase(parent), context_(context), dialogs_(std::move(dialogs))
{
    // Must exist before the time line, which is built on it. It is also declared before timeLine_,
    // so it is destroyed after it.
    model_ = std::make_unique<TimeLineModel>();
    // The model code is passed as a function, so each call asks the link for the current value
    // instead of one fixed at construction.
    timeLine_ = std::make_unique<EffectTimeLine>(*model_, context.sender, context.scheduler, [this] { return modelCode(); });
    timeLine_->attach(context.dispatcher);
    // copying_ is true just while onCopy sits in its wait. A report in that time closes the wait
    // and clears copyTarget_, and onCopy itself reads the mode again. With copying_ false, the
    // report is a late one.
    context.dispatcher.addHandler(ReceiveRoute::CopyFinished, this, [this](const QByteArray&) {
        if (copying_) {
            copyTarget_ = 0;
            context_.prompts.closeWait();
            return;
        }
        // The report came after "复制进度" was closed: what was read of the target since is stale.
        const int target = std::exchange(copyTarget_, 0);
        // The exchange has already cleared copyTarget_, so a second report does nothing. If the
        // user closed the wait for a copy to mode 3 and is still on mode 3, that mode is read
        // again; on another mode nothing needs refreshing.
        if (target && target == selection_.mode)
            chooseMode(target);
    });

    auto* modes = new QGroupBox(QStringLiteral("效果灯模式"), this);
    auto* modeGrid = new QGridLayout(modes);
    modeGrid->setSpacing(4);
    for (int m = 1; m <= effect_modes::kModes; ++m) {
        auto* button = new CMyColorButton(QStringLiteral("DMX模式%1").arg(m), modes);
        button->setObjectName(QString::number(20100 + m));
        button->setFaceColor(QColor(CMyColorButton::kUnselectedFace));
        button->setMinimumSize(84, 28);
        connect(button, &QPushButton::clicked, this, [this, m] { chooseMode(m); });
        modeButtons_.insert(m, button);
        // Eight buttons to a row: mode 8 lands in row 0, column 7, and mode 9 in row 1, column 0.
        modeGrid->addWidget(button, (m - 1) / 8, (m - 1) % 8);
    }

    backup_ = new QPushButton(QStringLiteral("备份"), this);
    load_ = new QPushButton(QStringLiteral("加载"), this);
    preview_ = new QPushButton(kPreview, this);
    fog_ = new QPushButton(QStringLiteral("雾机控制"), this);
    fog_->setObjectName(QStringLiteral("1333"));
    connect(fog_, &QPushButton::clicked, this, [this] { openDialog(EffectPageDialog::Fog); });
    connect(backup_, &QPushButton::clicked, this, &CDlgEffectLightProgram::onBackup);
    connect(load_, &QPushButton::clicked, this, &CDlgEffectLightProgram::onLoad);
    connect(preview_, &QPushButton::clicked, this, &CDlgEffectLightProgram::onPreview);

    auto* copyBox = new QGroupBox(QStringLiteral("复制"), this);
    auto* copyRow = new QHBoxLayout(copyBox);
    source_ = new QComboBox(copyBox);
    source_->setFocusPolicy(Qt::StrongFocus);
    copy_ = new QPushButton(QStringLiteral("复制到当前"), copyBox);
    copyRow->addWidget(new QLabel(QStringLiteral("源场景"), copyBox));
    copyRow->addWidget(source_);
    copyRow->addWidget(copy_);
    connect(copy_, &QPushButton::clicked, this, &CDlgEffectLightProgram::onCopy);

    auto* actions = new QGridLayout;
    actions->addWidget(backup_, 0, 0);
    actions->addWidget(load_, 0, 1);
    actions->addWidget(preview_, 1, 0);
    actions->addWidget(fog_, 1, 1);
    actions->addWidget(copyBox, 2, 0, 1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(modes, 1);
    top->addLayout(actions);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("1297"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 8, 1, 1);
    view_ = new CDlgSoundControlTimeLine(*model_, *timeLine_, frame);
    frameLayout->addWidget(view_);
    // The recording button belongs to the time line's view; the page just gives it a caption and
    // an action.
    QPushButton* recording = view_->scrolling()->leftButton();
    recording->setText(QStringLiteral("DMX录制"));
    connect(recording, &QPushButton::clicked, this, [this] { openDialog(EffectPageDialog::Recording); });
    connect(view_->scrolling()->timeLine(), &CDlgTimeLineBase::menuRequested, this, &CDlgEffectLightProgram::showMenu);

    lockedNote_ = new QLabel(this);
    lockedNote_->setObjectName(QStringLiteral("lockedNote"));
    lockedNote_->setWordWrap(true);
    lockedNote_->setStyleSheet(QStringLiteral("color: rgb(139,0,0);"));
    lockedNote_->hide();
    connect(timeLine_.get(), &EffectTimeLine::incompleteGroupsChanged, this, &CDlgEffectLightProgram::showLockedRows);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
    layout->addWidget(lockedNote_);

    rebuildSourceList();
    refreshGroups();
    // Groups read while the page is on show (connecting with the page open) show at once.
    connect(&context.model, &CDataModel::groupChanged, this, &CDlgEffectLightProgram::refreshGroups);
    connect(&context.model, &CDataModel::groupsCleared, this, &CDlgEffectLightProgram::refreshGroups);
    wheel_policy::applyTo(this);
    connect(&context.link, &LinkStatus::connectedChanged, this, &CDlgEffectLightProgram::setConnected);
    // The signal reports changes, so the state at construction has to be applied by hand.
    setConnected(context.link.isConnected());
}

// Defined here, where EffectTimeLine and TimeLineModel are complete types; the header only
// declares them, and unique_ptr needs the full type to delete.
CDlgEffectLightProgram::~CDlgEffectLightProgram() = default;

// On a lost link the preview flag and caption are reset directly, not through resetPreview, which
// would send a stop frame over the link that is gone.
void CDlgEffectLightProgram::setConnected(bool connected)
{
    // A preview cannot outlive the link that started it.
    if (!connected) {
        previewing_ = false;
        preview_->setText(kPreview);
        timeLine_->linkLost();
    }
    connection_controls::enableWhenConnected({backup_, load_, preview_, copy_}, connected);
    // These two buttons need more than a link: their dialog must have an open function. Without
    // one the button stays disabled whatever the link does, and its tooltip gives the entry's
    // reason.
    for (EffectPageDialog id : {EffectPageDialog::Recording, EffectPageDialog::Fog}) {
        QPushButton* button = dialogButton(id);
        const EffectPageDialogEntry* entry = dialogEntry(id);
        if (entry && entry->open) {
            connection_controls::enableWhenConnected({button}, connected);
            continue;
        }
        button->setEnabled(false);
        button->setToolTip(entry ? entry->notYetText : QString());
    }
}

QPushButton* CDlgEffectLightProgram::recordingButton() const
{
    return view_->scrolling()->leftButton();
}

QPushButton* CDlgEffectLightProgram::dialogButton(EffectPageDialog id) const
{
    // Every id other than Recording yields the fog button, so this is meaningful for Recording and
    // Fog only.
    return id == EffectPageDialog::Recording ? recordingButton() : fog_;
}

// The pointer leads into dialogs_ and stays valid as long as that vector is not changed. Null
// means the page was given no entry for this id.
const EffectPageDialogEntry* CDlgEffectLightProgram::dialogEntry(EffectPageDialog id) const
{
    for (const EffectPageDialogEntry& entry : dialogs_) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// An empty result means the segment dialog can be opened. Otherwise the text is the entry's own
// reason, or a fixed one when there is no entry at all; showMenu hands it to the menu items.
QString CDlgEffectLightProgram::noSegmentDialog() const
{
    const EffectPageDialogEntry* entry = dialogEntry(EffectPageDialog::Segment);
    if (!entry)
        return QStringLiteral("时间段编辑窗口尚未提供");
    return entry->open ? QString() : entry->notYetText;
}

// The entry is checked before the mode, because the message for a missing mode comes from the
// entry. segment is 0 for dialogs that do not concern a segment.
void CDlgEffectLightProgram::openDialog(EffectPageDialog id, int segment)
{
    const EffectPageDialogEntry* entry = dialogEntry(id);
    if (!entry || !entry->open)
        return;
    if (!effect_modes::isMode(selection_.mode)) {
        context_.prompts.tell(entry->noModeText, kPrompt);
        return;
    }
    entry->open(EffectDialogCall{context_, *timeLine_, selection_.mode, this, segment});
}

// The page is the editor's Qt parent and deletes it. The selection given here matters little,
// since openFor passes the current one at each opening.
CDlgEffectLightSceneProgram* CDlgEffectLightProgram::blockEditor()
{
    if (!editor_)
        editor_ = new CDlgEffectLightSceneProgram(context_, selection_, this);
    return editor_;
}

std::uint8_t CDlgEffectLightProgram::modelCode() const
{
    return context_.link.modelCode();
}

// Hands all group rows to the model at once. Groups count from 1 and the arrays from 0, so group 1
// is read from and stored at index 0.
void CDlgEffectLightProgram::refreshGroups()
{
    std::array<bool, time_line::kGroupRows> inUse{};
    std::array<QString, time_line::kGroupRows> names;
    for (int g = 1; g <= time_line::kGroupRows; ++g) {
        const GroupRecord& group = context_.model.groups()[size_t(g - 1)];
        inUse[size_t(g - 1)] = group.enabled;
        names[size_t(g - 1)] = group.name;
    }
    model_->setGroups(inUse, names);
}

// Follows incompleteGroupsChanged: the note names the rows still being read and disappears once
// the list is empty.
void CDlgEffectLightProgram::showLockedRows()
{
    QStringList groups;
    for (int group : timeLine_->incompleteGroups())
        groups << model_->label(group);
    lockedNote_->setVisible(!groups.isEmpty());
    if (groups.isEmpty())
        return;
    lockedNote_->setText(QStringLiteral("%1的时间块多于一次应答所能带回的数量，正在逐组读取；读全之前这些行不能修改。")
                             .arg(groups.join(QStringLiteral("、"))));
}

// The stop frame goes to previewMode_, the mode onPreview last addressed, and not to whatever is
// selected now.
void CDlgEffectLightProgram::resetPreview()
{
    // The caption tells the truth: a preview still running is stopped before it reads "预览".
    if (previewing_ && effect_modes::isMode(previewMode_))
        context_.sender.send(effect_frames::previewFrame(modelCode(), previewMode_, false), kPreviewDelayMs);
    previewing_ = false;
    preview_->setText(kPreview);
}

// Also called with the mode already selected, to read it again. The preview is stopped while the
// old mode is still selected, and selection_.mode is set before rebuildSourceList, which derives
// the sources from it. A number that is not a mode changes nothing.
void CDlgEffectLightProgram::chooseMode(int mode)
{
    if (!effect_modes::isMode(mode))
        return;
    resetPreview();
    selection_.mode = mode;
    timeLine_->setMode(mode);
    for (auto it = modeButtons_.begin(); it != modeButtons_.end(); ++it) {
        it.value()->setFaceColor(QColor(it.key() == mode ? CMyColorButton::kSelectedFace : CMyColorButton::kUnselectedFace));
        it.value()->update();
    }
    rebuildSourceList();
    refreshGroups();
    sendReads();
}

// The first showing picks mode 1. Later ones choose the current mode again, which rereads it and
// stops a preview left running.
void CDlgEffectLightProgram::onShownByRibbon()
{
    if (!effect_modes::isMode(selection_.mode)) {
        chooseMode(1);
        return;
    }
    chooseMode(selection_.mode);
}

void CDlgEffectLightProgram::sendReads()
{
    timeLine_->readMode();
}

// The chosen source is remembered before the list is cleared, with 0 standing for none, and then
// offered to sourceSelectionAfterRebuild to find the new index. Signals are blocked so that the
// intermediate selections are not reported. Each item carries its mode number as data, which
// onCopy reads.
void CDlgEffectLightProgram::rebuildSourceList()
{
    const int previous = source_->currentData().isValid() ? source_->currentData().toInt() : 0;
    const QList<int> sources = effect_modes::sourceModes(selection_.mode);
    const QSignalBlocker block(source_);
    source_->clear();
    for (int m : sources)
        source_->addItem(QString::number(m), m);
    source_->setCurrentIndex(effect_modes::sourceSelectionAfterRebuild(sources, previous));
}

void CDlgEffectLightProgram::onBackup()
{
    const int mode = selection_.mode;
    if (!effect_modes::isMode(mode)) {
        context_.prompts.tell(kChooseMode, kPrompt);
        return;
    }
    single_program_transfer::backup(context_, kFiles, mode);
}

void CDlgEffectLightProgram::onLoad()
{
    // Kept in a local so the load and the check after it refer to the same mode, even if the
    // selection changes meanwhile.
    const int mode = selection_.mode;
    if (!effect_modes::isMode(mode)) {
        context_.prompts.tell(kChooseMode, kPrompt);
        return;
    }
    // A false result leaves the page as it was, with no new read.
    if (!single_program_transfer::load(context_, kFiles, mode))
        return;
    // The mode on the controller is what was loaded: nothing shown before may be written back.
    if (selection_.mode == mode)
        chooseMode(mode);
}

// One button both starts and stops. The flag is flipped first because caption and frame follow the
// new value: the first press shows 停止 and sends true, the second shows 预览 and sends false.
// previewMode_ is kept for resetPreview.
void CDlgEffectLightProgram::onPreview()
{
    if (!effect_modes::isMode(selection_.mode))
        return;
    previewing_ = !previewing_;
    previewMode_ = selection_.mode;
    preview_->setText(previewing_ ? kStop : kPreview);
    context_.sender.send(effect_frames::previewFrame(modelCode(), selection_.mode, previewing_), kPreviewDelayMs);
}

// Overwrites the selected mode with the source mode after a question that has No preselected,
// since the copy cannot be undone. Nothing happens without a valid target or a chosen source.
void CDlgEffectLightProgram::onCopy()
{
    const int target = selection_.mode;
    if (!effect_modes::isMode(target) || source_->currentIndex() < 0)
        return;
    const int source = source_->currentData().toInt();
    if (!context_.prompts.ask(QStringLiteral("将用场景%1的效果灯程序覆盖当前场景%2的全部效果灯程序，覆盖后不能恢复。是否继续？")
                                  .arg(source)
                                  .arg(target),
                              {}, UserPrompts::Preselected::No))
        return;
    // Both are set before the wait begins, because the CopyFinished handler can run during it and
    // decides by them.
    copying_ = true;
    copyTarget_ = target;
    context_.prompts.runWait(kCopyCaption, QStringLiteral("正在从源场景%1复制到场景%2，请稍后...").arg(source).arg(target),
                             [this, source, target] {
                                 context_.sender.send(effect_frames::copyModeFrame(modelCode(), source, target), 0);
                             });
    copying_ = false;
    // Runs however the wait ended. If it was closed before the report, copyTarget_ is still set
    // and the late report causes another read.
    if (selection_.mode == target)
        chooseMode(target);
}

// The refusal travels as an int because the header only forward-declares EffectTimeLine and so
// cannot name its nested enum. A result with an empty text shows nothing, which lets callers pass
// on every result unchecked.
void CDlgEffectLightProgram::tellRefusal(int refusal)
{
    const QString text = effectRefusalText(Refusal(refusal));
    if (text.isEmpty())
        return;
    // The in-use refusal has no caption.
    context_.prompts.tell(text, Refusal(refusal) == Refusal::InUse ? QString() : kPrompt);
}

// Blocks and segments count from 1; showMenu passes 0 when the click hit none. The same command
// can mean different things by row: Enable acts on a segment in row 0 and on a block elsewhere.
void CDlgEffectLightProgram::runMenuCommand(EffectMenuCommand command, int row, int block)
{
    EffectTimeLine& t = *timeLine_;
    if (row == 0) {
        switch (command) {
        case C::Enable: t.setSegmentEnabled(block, true); break;
        case C::Disable: t.setSegmentEnabled(block, false); break;
        case C::DeleteAllSegments: t.deleteAllSegments(); break;
        case C::NewSegment:
            // A full row is refused before the dialog opens. Otherwise the new segment gets the
            // next number: with 3 segments present, the dialog opens for 4.
            if (model_->row(0).count >= time_line::kMaxSegments)
                tellRefusal(int(Refusal::SegmentsFull));
            else
                openDialog(EffectPageDialog::Segment, model_->row(0).count + 1);
            break;
        case C::EditSegment:
            // Keeps out 0, a click beside the segments, and numbers past the last segment.
            if (block >= 1 && block <= model_->row(0).count)
                openDialog(EffectPageDialog::Segment, block);
            break;
        default: break;
        }
        return;
    }
    switch (command) {
    case C::New: tellRefusal(int(t.addBlock(row))); break;
    case C::DeleteAll:
        if (context_.prompts.ask(kDeleteAllQuestion, {}, UserPrompts::Preselected::No))
            tellRefusal(int(t.deleteAllBlocks(row)));
        break;
    case C::Delete: tellRefusal(int(t.deleteBlock(row, block))); break;
    case C::Enable: tellRefusal(int(t.setBlockEnabled(row, block, true))); break;
    case C::Disable: tellRefusal(int(t.setBlockEnabled(row, block, false))); break;
    case C::Copy: t.copyBlock(row, block); break;
    case C::Paste: t.pasteBlock(row, block); break;
    case C::ClearClipboard: t.clearClipboard(); break;
    case C::Edit:
        // The mode is already in selection_ from chooseMode; row and block complete it for the
        // editor.
        selection_.row = row;
        selection_.block = block;
        blockEditor()->openFor(selection_);
        break;
    default: break;
    }
}

void CDlgEffectLightProgram::showMenu(int row, int x, const QPoint& globalPos)
{
    const drag_rules::Hit hit = timeLine_->hitAt(row, x);
    // The hit counts blocks from 0 and the commands from 1: the first block becomes 1, and 0 is
    // left to mean no block.
    const int block = hit.part == drag_rules::HitPart::None ? 0 : hit.block + 1;
    QMenu menu(this);
    // QMenu hides action tooltips by default, and the reasons for disabled items are shown there.
    menu.setToolTipsVisible(true);
    for (const EffectMenuItem& item : effectMenuItems(*timeLine_, row, block, noSegmentDialog())) {
        if (item.command == C::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setEnabled(item.enabled);
        // Only a checked item is made checkable, and that has to come before setChecked for the
        // mark to show.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setToolTip(item.whyDisabled);
        // Copied because the item list is gone once the loop ends, while the action fires later,
        // inside exec.
        const EffectMenuCommand command = item.command;
        connect(action, &QAction::triggered, this, [this, command, row, block] { runMenuCommand(command, row, block); });
    }
    menu.exec(globalPos);
}

// Leaves the dialogs to the constructor's default, effectPageDialogs().
CDlgBase* makeEffectLightProgramPage(PageContext& context, QWidget* parent)
{
    return new CDlgEffectLightProgram(context, parent);
}
