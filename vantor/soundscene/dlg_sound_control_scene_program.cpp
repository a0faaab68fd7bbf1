/*
 * Shows the modal editor for the steps of one group in one slice of a sound program. The dialog
 * owns the step editor, which talks to the controller, and places a tab for the channels below a
 * read-only header. Answers from the step editor fill that header, while changes of the link reach
 * both the editor and the tab. The first read waits until the dialog is shown.
 */
#include "vantor/soundscene/dlg_sound_control_scene_program.h"

#include "vantor/link/link_status.h"
#include "vantor/model/data_model.h"
#include "vantor/soundscene/dlg_sound_control_tab8.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kLibrarySlots = 20;
constexpr int kChannelBlock = 32;

// Each group has 32 bytes, and groups count from 1: group 3 starts at byte 64. If the data ends
// earlier, mid returns a shorter or empty array.
QByteArray channelTypesOf(const CDataModel& model, int group)
{
    return model.channelData().mid((group - 1) * kChannelBlock, kChannelBlock);
}

}  // namespace

// Returns only when the dialog is closed, so `context` must stay valid until then.
void openSoundSceneEditor(PageContext& context, int program, int group, int slice, QWidget* parent)
{
    CDlgSoundControlSceneProgram editor(context, sound_step::Place{program, group, slice}, parent);
    editor.exec();
}

QString CDlgSoundControlSceneProgram::captionFor(int program, int slice)
{
    if (program >= 1 && program <= 8)
        return QStringLiteral("声控编程-模式%1-时间片%2").arg(program).arg(slice);
    if (program == 9)
        return QStringLiteral("声控编程-喝彩-时间片%1").arg(slice);
    if (program == 10)
        return QStringLiteral("声控编程-倒彩-时间片%1").arg(slice);
    // Any other program number gets the plain caption, without the slice.
    return QStringLiteral("声控编程");
}

// The step editor is created before the body runs, since the tab is built on a reference to it. It
// asks the link for the model code through a lambda instead of keeping the value from the time of
// opening.
CDlgSoundControlSceneProgram::CDlgSoundControlSceneProgram(PageContext& context, sound_step::Place place,
                                                           QWidget* parent)
    : CDlgBase(parent),
      context_(context),
      editor_(std::make_unique<SoundStepEditor>(context.sender, context.scheduler,
                                                [&link = context.link] { return link.modelCode(); }, place))
{
    setObjectName(QStringLiteral("345"));
    setWindowTitle(captionFor(place.program, place.slice));
    editor_->attach(context.dispatcher);

    const auto readOnly = [this](const char* id) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(id));
        box->setReadOnly(true);
        return box;
    };
    group_ = readOnly("1316");
    group_->setText(QString::number(place.group));
    group_->setFixedWidth(60);
    fixtureType_ = readOnly("1317");
    lampCount_ = readOnly("1318");
    lampCount_->setFixedWidth(60);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("组别"), this));
    header->addWidget(group_);
    header->addWidget(new QLabel(QStringLiteral("灯具型号"), this));
    header->addWidget(fixtureType_, 1);
    header->addWidget(new QLabel(QStringLiteral("灯具数量"), this));
    header->addWidget(lampCount_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("1052"));
    tab_ = new CDlgSoundControlTab8(*editor_, context.prompts, channelTypesOf(context.model, place.group), tabs_);
    tabs_->addTab(tab_, QStringLiteral("通道控制"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(tabs_, 1);

    connect(editor_.get(), &SoundStepEditor::answered, this, &CDlgSoundControlSceneProgram::showAnswer);
    // On a loss the editor is told first, then the tab. With `this` as context, the connection
    // ends with the dialog.
    connect(&context.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected)
            editor_->linkLost();
        tab_->applyConnection(connected);
    });
    // The signal reports only changes, so the state at opening has to be applied here.
    tab_->applyConnection(context.link.isConnected());
    resize(900, 600);
}

CDlgSoundControlSceneProgram::~CDlgSoundControlSceneProgram() = default;

void CDlgSoundControlSceneProgram::showEvent(QShowEvent* event)
{
    CDlgBase::showEvent(event);
    // Qt sends a show event again when a hidden window reappears; the flag keeps that from opening
    // the editor a second time.
    if (!opened_) {
        opened_ = true;
        editor_->open();
    }
}

// A frame that can't be decoded leaves the header as it was. Otherwise the group shown is the one
// the answer names.
void CDlgSoundControlSceneProgram::showAnswer(const QByteArray& frame)
{
    const std::optional<sound_step::Answer> answer = sound_step::decode(frame);
    if (!answer)
        return;
    group_->setText(QString::number(answer->place.group));
    const int slot = int(readField(frame, sound_step::kLibrarySlot));
    const QStringList& names = context_.model.libraryNames();
    QString type;
    // Slots count from 1: slot 3 shows names.at(2), or "3#" if that name is empty or the list is
    // shorter. A slot outside 1 to 20 or a model code of 0 leaves `type` empty, which clears any
    // earlier text.
    if (slot >= 1 && slot <= kLibrarySlots && context_.link.modelCode() != 0)
        type = slot <= names.size() && !names.at(slot - 1).isEmpty() ? names.at(slot - 1) : QStringLiteral("%1#").arg(slot);
    fixtureType_->setText(type);
    lampCount_->setText(QString::number(readField(frame, sound_step::kLampCount)));
}
