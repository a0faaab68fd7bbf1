#include "vantor/effect/block_editor.h"

#include "vantor/effect/block_program_record.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/data_model.h"

EffectBlockEditor::EffectBlockEditor(FrameSender& sender, const CDataModel& model, ModelCode modelCode, QObject* parent)
    : QObject(parent), sender_(sender), model_(model), modelCode_(std::move(modelCode))
{
}

void EffectBlockEditor::attach(ReceiveDispatcher& dispatcher)
{
    for (ReceiveRoute route : {ReceiveRoute::EffectProgram32, ReceiveRoute::EffectProgram64, ReceiveRoute::EffectProgram20})
        dispatcher.addHandler(route, this, [this](const QByteArray& answer) { receive(answer); });
}

void EffectBlockEditor::open(const TimeLineSelection& selection)
{
    selection_ = selection;
    open_ = true;
    manualRecord_.reset();
    stateWriteHeld_ = false;
    tabs_.clear();
    const bool validGroup = time_line::isGroup(selection.row);
    if (validGroup)
        tabs_ = effect_tabs::tabsFor(model_.sceneModules()[size_t(selection.row - 1)].values);
    groupText_ = validGroup ? QString::number(selection.row) : QString();
    fixtureType_.clear();
    fixtureCount_.clear();
    const int manualAt = manualIndex();
    manual_ = manualAt >= 0;
    current_ = manual_ ? manualAt : (tabs_.empty() ? -1 : 0);
    emit tabsRebuilt();
    emit currentTabChanged(current_);
    emit manualChanged(manual_);
    emit headerChanged();
}

void EffectBlockEditor::show()
{
    sendRead();
}

QString EffectBlockEditor::caption() const
{
    if (selection_.mode < 1 || selection_.mode > 16)
        return QStringLiteral("场景编程");
    return QStringLiteral("场景编程-模式%1-时间块%2").arg(selection_.mode).arg(selection_.block);
}

QString EffectBlockEditor::refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::ManualOnly: return QStringLiteral("手动状态下只可以选择手动编程");
    case Refusal::NotInGraphic: return QStringLiteral("图形状态下不可以选择手动编程");
    case Refusal::None: break;
    }
    return {};
}

int EffectBlockEditor::manualIndex() const
{
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].isManual())
            return int(i);
    }
    return -1;
}

EffectBlockEditor::Refusal EffectBlockEditor::selectTab(int index)
{
    if (index < 0 || index >= int(tabs_.size()) || index == current_)
        return Refusal::None;
    const bool manualTab = tabs_[size_t(index)].isManual();
    if (manual_ && !manualTab)
        return Refusal::ManualOnly;
    if (!manual_ && manualTab)
        return Refusal::NotInGraphic;
    setCurrent(index, true);
    return Refusal::None;
}

void EffectBlockEditor::setCurrent(int index, bool read)
{
    current_ = index;
    emit currentTabChanged(index);
    if (read)
        sendRead();
}

void EffectBlockEditor::chooseManual()
{
    const int manualAt = manualIndex();
    if (manualAt < 0)
        return;
    manual_ = true;
    emit manualChanged(true);
    if (current_ != manualAt)
        setCurrent(manualAt, true);
    writeState();
}

void EffectBlockEditor::chooseGraphic()
{
    if (manualIndex() < 0)
        return;
    manual_ = false;
    emit manualChanged(false);
    writeState();
    if (current_ >= 0 && tabs_[size_t(current_)].isManual())
        setCurrent(0, true);
}

void EffectBlockEditor::sendRead()
{
    if (!open_ || current_ < 0 || current_ >= int(tabs_.size()))
        return;
    for (const QByteArray& frame :
         effect_tabs::readRequests(tabs_[size_t(current_)], code(), selection_.mode, selection_.row, selection_.block))
        sender_.send(frame, kReadDelayMs);
}

void EffectBlockEditor::writeState()
{
    if (!manualRecord_) {
        // Nothing of the block's manual record is known yet: fetch it, write once it is in.
        stateWriteHeld_ = true;
        const int manualAt = manualIndex();
        if (current_ != manualAt && manualAt >= 0) {
            for (const QByteArray& frame : effect_tabs::readRequests(tabs_[size_t(manualAt)], code(), selection_.mode,
                                                                     selection_.row, selection_.block))
                sender_.send(frame, kReadDelayMs);
        }
        return;
    }
    stateWriteHeld_ = false;
    sender_.send(block_program_record::manualStateWrite(*manualRecord_, code(), selection_.mode, selection_.row,
                                                        selection_.block, manual_),
                 kWriteDelayMs);
}

void EffectBlockEditor::receive(const QByteArray& answer)
{
    const block_program_record::Header header = block_program_record::headerOf(answer);
    if (!open_ || header.group != selection_.row)
        return;
    groupText_ = QString::number(header.group);
    if (header.librarySlot >= 1 && header.librarySlot <= 20)
        fixtureType_ = model_.libraryNames().value(header.librarySlot - 1);
    fixtureCount_ = QString::number(header.fixtureCount);
    emit headerChanged();
    // The head promises group, slot and fixture count only; the block is the one this editor asked for.
    if (!block_program_record::isManualRecord(answer))
        return;
    manualRecord_ = answer;
    if (stateWriteHeld_) {
        writeState();
        return;
    }
    manual_ = block_program_record::manualState(answer);
    emit manualChanged(manual_);
    if (!manual_ && current_ >= 0 && tabs_[size_t(current_)].isManual() && tabs_.size() > 1)
        setCurrent(0, true);
}
