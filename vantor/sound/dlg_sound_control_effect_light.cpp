/*
 * Page for the sound-controlled effect light programs, working on the one named by the shared
 * selection_.mode. The constructor builds the model, then the timeline on top of it, then the view
 * that shows both; menu commands change slices through the timeline. After the selected program
 * changes, refresh() has to run so that caption, source list, groups and timeline match it.
 * Loading and copying change the program on the controller, so both show it again afterwards,
 * provided it is still selected.
 */
#include "vantor/sound/dlg_sound_control_effect_light.h"

#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/data_model.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/single_program_transfer.h"
#include "vantor/page/user_prompts.h"
#include "vantor/sound/dlg_sound_control_setting.h"
#include "vantor/sound/sound_frames.h"
#include "vantor/sound/sound_program_time_line.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/timeline/sound_menu_items.h"
#include "vantor/timeline/time_line_model.h"
#include "vantor/timeline/time_line_strips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using C = SoundMenuCommand;
using Refusal = SoundTimeLine::Refusal;

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kChooseMode = QStringLiteral("请选择模式！");
const single_program_transfer::Files kFiles{TransferKind::SoundEffectBackup, TransferKind::SoundEffectLoad,
                                             QStringLiteral("文件 (*.sdc)|*.sdc"), QStringLiteral(".sdc")};
const QString kPreview = QStringLiteral("预览");
const QString kStop = QStringLiteral("停止");
const QString kCopyCaption = QStringLiteral("复制进度");
const QString kDeleteAllQuestion = QStringLiteral("是否删除所有时间块？");
constexpr int kPreviewDelayMs = 100;

// Programs up to 8 appear by number and later ones by name. The source list does not use this and
// shows programName for each entry.
QString programTitle(int program)
{
    return program <= 8 ? QStringLiteral("模式%1").arg(program) : sound_frames::programName(program);
}

}  // namespace

CDlgSoundControlEffectLight::CDlgSoundControlEffectLight(PageContext& context, TimeLineSelection& selection,
                                                         SoundPageParts parts, QWidget* parent)
    : CDlgBase(parent, Placement::Embedded), context_(context), selection_(selection), parts_(std::move(parts))
{
    // Must exist before timeLine_ and view_, which are both constructed with a reference to it.
    model_ = std::make_unique<TimeLineModel>();
    model_->setUp(TimeLineMode::Sound, RowKind::SoundMaster, RowKind::SoundGroup);
    // The model code goes in as a function, so the timeline can ask for the link's current code
    // instead of one fixed at construction.
    timeLine_ = std::make_unique<SoundProgramTimeLine>(*model_, context.sender, context.scheduler,
                                                       [this] { return modelCode(); });
    timeLine_->attach(context.dispatcher, this);
    context.dispatcher.addHandler(ReceiveRoute::CopyFinished, this, [this](const QByteArray&) { onCopyFinished(); });

    backup_ = new QPushButton(QStringLiteral("备份"), this);
    backup_->setObjectName(QStringLiteral("1328"));
    load_ = new QPushButton(QStringLiteral("加载"), this);
    load_->setObjectName(QStringLiteral("1069"));
    settingsButton_ = new QPushButton(QStringLiteral("设置"), this);
    settingsButton_->setObjectName(QStringLiteral("1330"));
    preview_ = new QPushButton(kPreview, this);
    preview_->setObjectName(QStringLiteral("1331"));
    connect(backup_, &QPushButton::clicked, this, &CDlgSoundControlEffectLight::onBackup);
    connect(load_, &QPushButton::clicked, this, &CDlgSoundControlEffectLight::onLoad);
    connect(settingsButton_, &QPushButton::clicked, this, &CDlgSoundControlEffectLight::onSettings);
    connect(preview_, &QPushButton::clicked, this, &CDlgSoundControlEffectLight::onPreview);

    auto* copyBox = new QGroupBox(QStringLiteral("复制"), this);
    auto* copyRow = new QHBoxLayout(copyBox);
    source_ = new QComboBox(copyBox);
    source_->setObjectName(QStringLiteral("1134"));
    source_->setFocusPolicy(Qt::StrongFocus);
    source_->setMinimumContentsLength(4);
    copy_ = new QPushButton(QStringLiteral("复制到当前"), copyBox);
    copy_->setObjectName(QStringLiteral("1340"));
    copyRow->addWidget(new QLabel(QStringLiteral("源场景"), copyBox));
    copyRow->addWidget(source_);
    copyRow->addWidget(copy_);
    connect(copy_, &QPushButton::clicked, this, &CDlgSoundControlEffectLight::onCopy);

    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {backup_, load_, settingsButton_, preview_})
        actions->addWidget(button);
    actions->addWidget(copyBox);
    actions->addStretch(1);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("1297"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 8, 1, 1);
    view_ = new CDlgSoundControlTimeLine(*model_, timeLine_->timeLine(), frame);
    frameLayout->addWidget(view_);
    QPushButton* left = view_->scrolling()->leftButton();
    left->setText(QStringLiteral("时间分配"));
    // Here the button serves as a heading and not as something to click.
    left->setEnabled(false);
    connect(view_->scrolling()->timeLine(), &CDlgTimeLineBase::menuRequested, this, &CDlgSoundControlEffectLight::showMenu);

    settings_ = new CDlgSoundControlSetting(context, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(actions);
    layout->addWidget(frame, 1);

    rebuildSourceList();
    refreshGroups();
    connect(&context.model, &CDataModel::groupChanged, this, &CDlgSoundControlEffectLight::refreshGroups);
    connect(&context.model, &CDataModel::groupsCleared, this, &CDlgSoundControlEffectLight::refreshGroups);
    connect(&context.link, &LinkStatus::connectedChanged, this, &CDlgSoundControlEffectLight::setConnected);
    // Applied once by hand, so that the buttons are right before the first change of the link is
    // signalled.
    setConnected(context.link.isConnected());
}

// Defaulted here, where the types behind model_ and timeLine_ are complete, as deleting them
// requires.
CDlgSoundControlEffectLight::~CDlgSoundControlEffectLight() = default;

std::uint8_t CDlgSoundControlEffectLight::modelCode() const
{
    return context_.link.modelCode();
}

// Losing the link also resets the preview flag; otherwise the first click after reconnecting would
// send a stop instead of a start. The source box stays usable offline, since only the buttons are
// switched.
void CDlgSoundControlEffectLight::setConnected(bool connected)
{
    if (!connected) {
        previewing_ = false;
        preview_->setText(kPreview);
        timeLine_->linkLost();
    }
    connection_controls::enableWhenConnected({backup_, load_, settingsButton_, preview_, copy_}, connected);
}

void CDlgSoundControlEffectLight::refreshGroups()
{
    std::array<bool, time_line::kGroupRows> inUse{};
    std::array<QString, time_line::kGroupRows> names;
    // Groups count from 1 and the arrays from 0, so group 1 goes into slot 0. The model must hold
    // at least kGroupRows groups.
    for (int g = 1; g <= time_line::kGroupRows; ++g) {
        const GroupRecord& group = context_.model.groups()[size_t(g - 1)];
        inUse[size_t(g - 1)] = group.enabled;
        names[size_t(g - 1)] = group.name;
    }
    model_->setGroups(inUse, names);
}

// Keeps the chosen source across a rebuild by its program number and not its position, since the
// list depends on the selected program. A source no longer offered is replaced by the first entry.
void CDlgSoundControlEffectLight::rebuildSourceList()
{
    const int previous = source_->currentData().isValid() ? source_->currentData().toInt() : 0;
    // Keeps the box from signalling index changes while it is emptied and refilled.
    const QSignalBlocker block(source_);
    source_->clear();
    for (int p : sound_frames::sourcePrograms(selection_.mode))
        source_->addItem(sound_frames::programName(p), p);
    const int at = source_->findData(previous);
    // On an empty list the index stays -1, which onCopy checks before it reads a source.
    source_->setCurrentIndex(at < 0 ? 0 : at);
}

void CDlgSoundControlEffectLight::refresh()
{
    // Only the caption goes back: a preview still running is left to the controller, as
    // switching programs never stopped one.
    previewing_ = false;
    preview_->setText(kPreview);
    rebuildSourceList();
    refreshGroups();
    timeLine_->show(selection_.mode);
}

void CDlgSoundControlEffectLight::onBackup()
{
    const int program = selection_.mode;
    if (!sound_frames::isProgram(program)) {
        context_.prompts.tell(kChooseMode, kPrompt);
        return;
    }
    single_program_transfer::backup(context_, kFiles, program);
}

void CDlgSoundControlEffectLight::onLoad()
{
    // Held in a local because the selection may differ once the load returns; the comparison at
    // the end needs the program that was actually loaded.
    const int program = selection_.mode;
    if (!sound_frames::isProgram(program)) {
        context_.prompts.tell(kChooseMode, kPrompt);
        return;
    }
    // A load that reports false leaves the timeline as it is.
    if (!single_program_transfer::load(context_, kFiles, program))
        return;
    // The program on the controller is what was loaded: nothing shown before may be written back.
    if (selection_.mode == program)
        timeLine_->show(program);
}

void CDlgSoundControlEffectLight::onSettings()
{
    settings_->openFor(selection_.mode);
}

void CDlgSoundControlEffectLight::onPreview()
{
    if (!sound_frames::isProgram(selection_.mode))
        return;
    // Flipped before the caption and the frame are made, as both carry the new state: the first
    // click shows "停止" and sends true, the second shows "预览" and sends false.
    previewing_ = !previewing_;
    preview_->setText(previewing_ ? kStop : kPreview);
    context_.sender.send(sound_frames::previewFrame(modelCode(), selection_.mode, previewing_), kPreviewDelayMs);
}

// Overwrites the selected program with the source after a confirmation that preselects No. The
// request is sent from inside the wait, and onCopyFinished closes that wait when the controller
// reports back.
void CDlgSoundControlEffectLight::onCopy()
{
    const int target = selection_.mode;
    if (!sound_frames::isProgram(target) || source_->currentIndex() < 0)
        return;
    // The item's data is the program number; the list position would not do, since the list
    // depends on the selected program.
    const int source = source_->currentData().toInt();
    if (!context_.prompts.ask(QStringLiteral("将用%1的声控效果灯程序覆盖当前%2的全部声控效果灯程序，覆盖后不能恢复。是否继续？")
                                  .arg(programTitle(source), programTitle(target)),
                              {}, UserPrompts::Preselected::No))
        return;
    // Set before the wait starts, so that even an immediate report finds the copy marked as
    // running.
    copying_ = true;
    // Stays set if the wait ends without a report, which is how onCopyFinished recognises a late
    // one.
    copyTarget_ = target;
    context_.prompts.runWait(kCopyCaption, QStringLiteral("正在从源场景%1复制到场景%2，请稍后...").arg(source).arg(target),
                             [this, source, target] {
                                 context_.sender.send(sound_frames::copyProgramFrame(modelCode(), source, target), 0);
                             });
    // From here on a report counts as late and leads to a reload instead of closing a wait.
    copying_ = false;
    // Whatever was shown of the target is what it was before the copy.
    if (selection_.mode == target)
        timeLine_->show(target);
}

// Handles a report in one of two ways. During the wait it clears the target and closes the wait,
// and onCopy does the reload. After the wait it reloads here: if copying 3 to 5 ended its wait
// early, copyTarget_ is still 5, and the report shows program 5 again if that is selected.
void CDlgSoundControlEffectLight::onCopyFinished()
{
    if (copying_) {
        copyTarget_ = 0;
        context_.prompts.closeWait();
        return;
    }
    // The report came after "复制进度" was closed: what was read of the target since is stale.
    const int target = std::exchange(copyTarget_, 0);
    // Zero means no copy from this page is outstanding. The exchange has cleared the target, so a
    // second report does not reload again.
    if (target && target == selection_.mode)
        timeLine_->show(target);
}

// Carries out one menu command on the row and slice fixed when the menu opened. Slice changes go
// to the timeline, which answers with a refusal code; the two editors come from parts_ and may be
// absent, in which case notYetText is shown and the selection stays untouched.
void CDlgSoundControlEffectLight::runMenuCommand(SoundMenuCommand command, int row, int slice)
{
    SoundTimeLine& t = timeLine_->timeLine();
    // An empty text means there is nothing to tell, so a command that went through shows no
    // message.
    auto tell = [this](Refusal refusal) {
        const QString text = soundRefusalText(int(refusal));
        if (!text.isEmpty())
            context_.prompts.tell(text, kPrompt);
    };
    switch (command) {
    case C::New: tell(t.addSlice()); break;
    case C::Delete: tell(t.deleteSlice(slice)); break;
    case C::DeleteAll:
        if (context_.prompts.ask(kDeleteAllQuestion, {}, UserPrompts::Preselected::No))
            tell(t.deleteAllSlices());
        break;
    case C::UseEditedEffect: tell(t.setSceneEffect(row, slice, false)); break;
    case C::UseSceneEffect: tell(t.setSceneEffect(row, slice, true)); break;
    case C::Order:
        if (!parts_.openOrderEditor) {
            context_.prompts.tell(parts_.notYetText, kPrompt);
            break;
        }
        // Stored before the editor opens, so that the shared selection already names the block
        // being edited.
        selection_.block = slice;
        parts_.openOrderEditor(context_, selection_.mode, slice, this);
        break;
    case C::Edit:
        if (!parts_.openSceneEditor) {
            context_.prompts.tell(parts_.notYetText, kPrompt);
            break;
        }
        // Unlike the order editor, this one works on a single row, so the row is recorded as well.
        selection_.row = row;
        selection_.block = slice;
        parts_.openSceneEditor(context_, selection_.mode, row, slice, this);
        break;
    }
}

void CDlgSoundControlEffectLight::showMenu(int row, int x, const QPoint& globalPos)
{
    // Looked up once and captured by the actions, so that the enabled states and the command refer
    // to the same slice.
    const int slice = timeLine_->timeLine().menuSlice(row, x);
    QMenu menu(this);
    // Qt menus do not show tool tips unless told to, and the reason for a disabled item is given
    // there.
    menu.setToolTipsVisible(true);
    for (const SoundMenuItem& item : soundMenuItems(timeLine_->timeLine(), row, slice)) {
        QAction* action = menu.addAction(item.text);
        action->setEnabled(item.enabled);
        // Only a checked item is made checkable, so the others show no empty box. This has to
        // precede setChecked, which has no effect on an action that is not checkable.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setToolTip(item.whyDisabled);
        // Copied because the item list is gone when the loop ends, while the action fires later,
        // during exec.
        const SoundMenuCommand command = item.command;
        connect(action, &QAction::triggered, this, [this, command, row, slice] { runMenuCommand(command, row, slice); });
    }
    // exec returns only after the menu has closed, so the menu can live on the stack. With no
    // items nothing pops up.
    if (!menu.isEmpty())
        menu.exec(globalPos);
}
