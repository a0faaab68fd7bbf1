/*
 * Runs the editing of one time block: which tab is current, whether the block is manual or
 * graphic, and which reads and writes go out. open() takes a selection and resets the state,
 * show() sends the first read, and answers come back through receive(), which drops those for
 * another group or block. Manual records go through manualRecords_, which can hold a change until
 * the record it applies to has arrived; the other tabs send their read requests directly. The
 * controller's record has the last word on manual or graphic unless a choice of the user is still
 * waiting.
 */
#include "vantor/effect/block_editor.h"

#include "vantor/effect/block_program_record.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/data_model.h"

namespace {

// The slashes keep neighbouring numbers apart: group 1 with block 12 and group 11 with block 2
// would otherwise give the same key.
QByteArray supersedeKey(int mode, int group, int block)
{
    return "effect-manual/" + QByteArray::number(mode) + '/' + QByteArray::number(group) + '/' +
           QByteArray::number(block);
}

}  // namespace

// The functions handed to manualRecords_ read the mode and the model code when they are called, so
// they follow the current selection. In a Block, `first` is the group and `second` the block. The
// read function takes the first request of the list and so relies on getting at least one.
EffectBlockEditor::EffectBlockEditor(FrameSender& sender, Scheduler& scheduler, const CDataModel& model,
                                     ModelCode modelCode, QObject* parent)
    : QObject(parent),
      sender_(sender),
      scheduler_(scheduler),
      model_(model),
      modelCode_(std::move(modelCode)),
      manualRecords_(sender, scheduler,
                     {[this](const Block& b) {
                          const effect_tabs::Tab manualTab{effect_tabs::TabKind::Manual, 1, {}, block_program_record::kManualSub,
                                                           block_program_record::kManualLength, 0};
                          return effect_tabs::readRequests(manualTab, code(), selection_.mode, b.first, b.second,
                                                           kStateStep)
                              .front();
                      },
                      [this](const Block& b, const QByteArray& record) {
                          return block_program_record::manualStateWrite(record, code(), selection_.mode, b.first,
                                                                        b.second, block_program_record::manualState(record));
                      },
                      [this](const Block& b) { return supersedeKey(selection_.mode, b.first, b.second); }, kReadDelayMs,
                      kWriteDelayMs, 1})
{
}

// The timer's callback uses this object, so a running one has to be stopped. Zero means that none
// is running.
EffectBlockEditor::~EffectBlockEditor()
{
    if (stateWatch_)
        scheduler_.stop(stateWatch_);
}

void EffectBlockEditor::attach(ReceiveDispatcher& dispatcher)
{
    for (ReceiveRoute route : {ReceiveRoute::EffectTabRecord, ReceiveRoute::EffectWideTabRecord, ReceiveRoute::EffectTabList})
        dispatcher.addHandler(route, this, [this](const QByteArray& answer) { receive(answer); });
    dispatcher.addDamagedHandler(ReceiveRoute::EffectWideTabRecord, this, [this](const QByteArray&) { answerDamaged(); });
}

// Sends nothing; the read waits for show() or a tab change. The fields are all set before the
// first signal, so a listener that asks back sees the new block and not a mix with the old one.
void EffectBlockEditor::open(const TimeLineSelection& selection)
{
    selection_ = selection;
    open_ = true;
    manualRecords_.hideAll();
    tabs_.clear();
    const bool validGroup = time_line::isGroup(selection.row);
    // Groups count from 1 and the modules from 0. An invalid group keeps the tab list empty, which
    // makes current_ -1 and stops later reads.
    if (validGroup)
        tabs_ = effect_tabs::tabsFor(model_.sceneModules()[size_t(selection.row - 1)].values);
    groupText_ = validGroup ? QString::number(selection.row) : QString();
    fixtureType_.clear();
    fixtureCount_.clear();
    const int manualAt = manualIndex();
    // A first assumption from the tab list; receive() replaces it with the state in the
    // controller's record.
    manual_ = manualAt >= 0;
    current_ = manual_ ? manualAt : (tabs_.empty() ? -1 : 0);
    emit tabsRebuilt();
    emit currentTabChanged(current_);
    emit manualChanged(manual_);
    emit headerChanged();
}

// With open_ false, late answers are dropped and a running watch ends without a signal.
void EffectBlockEditor::close()
{
    open_ = false;
    manualRecords_.hideAll();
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

// Bad indexes and the current tab return None without a read. Otherwise the tab has to fit the
// state: manual allows the manual tab alone, and graphic any tab but that one.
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
    // Set before the calls below because writeState() takes the new state from this field.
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
    // Comes before the tab change, so the state is handled ahead of the new tab's read requests.
    writeState();
    if (current_ >= 0 && tabs_[size_t(current_)].isManual())
        setCurrent(0, true);
}

void EffectBlockEditor::sendRead()
{
    if (!open_ || current_ < 0 || current_ >= int(tabs_.size()))
        return;
    const effect_tabs::Tab& tab = tabs_[size_t(current_)];
    // The manual tab is read through manualRecords_ so that changes held for its record can be
    // applied when the answer comes.
    if (tab.isManual()) {
        manualRecords_.reload(block());
        emit tabReadSent(tab.readSub);
        return;
    }
    for (const QByteArray& frame :
         effect_tabs::readRequests(tab, code(), selection_.mode, selection_.row, selection_.block))
        sender_.send(frame, kReadDelayMs);
    emit tabReadSent(tab.readSub);
}

void EffectBlockEditor::manualStepWritten(const QByteArray& frame)
{
    if (!open_ || !block_program_record::isManualRecord(frame) || block_program_record::headerOf(frame).group != selection_.row)
        return;
    // A copy, because the frame is const and one byte has to change.
    QByteArray record = frame;
    record[5] = 0;  // as a read answer: it stands for what the controller holds now
    manualRecords_.receive(std::optional<Block>(block()), record, ManualRule::Answer::Read);
}

void EffectBlockEditor::writeState()
{
    if (!open_ || !time_line::isGroup(selection_.row))
        return;
    // Copied into the edit below, which may run later, when manual_ could already have changed.
    const bool manual = manual_;
    // Asked before edit(), which may itself add a held change and make the answer true on the
    // first click.
    const bool waitedAlready = stateWaiting();
    manualRecords_.show(block());
    const bool written = manualRecords_.edit(block(), [manual](QByteArray& record) {
        block_program_record::setManualState(record, manual);
    });
    // A false result means the record is not there yet: the change is held, and the watch below
    // reports if it stays that way.
    if (written)
        return;
    // Each click while the record is awaited asks for it again: the last answer may be lost.
    if (waitedAlready)
        manualRecords_.reload(block());
    watchState();
}

bool EffectBlockEditor::stateWaiting() const
{
    return manualRecords_.hasHeldEdits(block());
}

// Restarts the one timer, so after several clicks the window counts from the last of them.
void EffectBlockEditor::watchState()
{
    if (stateWatch_)
        scheduler_.stop(stateWatch_);
    stateWatch_ = scheduler_.startSingleShot(ManualRule::kAnswerWindowMs, [this] {
        // Cleared first, so the destructor does not stop a timer that has already run out.
        stateWatch_ = 0;
        if (open_ && stateWaiting())
            emit stateNotWritten();
    });
}

void EffectBlockEditor::receive(const QByteArray& answer)
{
    const std::uint8_t sub = block_program_record::subOf(answer);
    // The slot lists carry mode, group and block one byte earlier: no header in them.
    if (!open_ || !block_program_record::isProgramRecord(sub))
        return;
    const block_program_record::Header header = block_program_record::headerOf(answer);
    if (header.group != selection_.row)
        return;
    // A controller that leaves the block byte empty is matched by the order of its answers.
    const bool carriesBlock = time_line::isBlock(header.block);
    // Applies just when the answer names a block; one without a valid block number goes on to be
    // matched by order.
    if (carriesBlock && header.block != selection_.block)
        return;
    // Records of the other tabs supply the header texts here and do not touch the manual state.
    if (!block_program_record::isManualRecord(answer)) {
        showHeader(header);
        return;
    }
    const auto kind = block_program_record::isWriteEcho(answer) ? ManualRule::Answer::WriteEcho : ManualRule::Answer::Read;
    const std::optional<Block> carried = carriesBlock ? std::optional<Block>(block()) : std::nullopt;
    // Has to be read before receive(), which may apply the held change and so end the waiting.
    const bool waited = stateWaiting();
    if (!manualRecords_.receive(carried, answer, kind))
        return;
    showHeader(header);
    if (waited)
        return;  // the record took the installer's choice and went back with it
    // The dereference relies on receive() having just accepted a record for this block.
    manual_ = block_program_record::manualState(*manualRecords_.record(block()));
    emit manualChanged(manual_);
    if (!manual_ && current_ >= 0 && tabs_[size_t(current_)].isManual() && tabs_.size() > 1)
        setCurrent(0, true);
}

void EffectBlockEditor::showHeader(const block_program_record::Header& header)
{
    groupText_ = QString::number(header.group);
    // Library slots count from 1, so slot 1 is the name at index 0 and slot 20 the one at 19.
    if (header.librarySlot >= 1 && header.librarySlot <= 20)
        fixtureType_ = model_.libraryNames().value(header.librarySlot - 1);
    fixtureCount_ = QString::number(header.fixtureCount);
    emit headerChanged();
}

void EffectBlockEditor::linkLost()
{
    manualRecords_.linkLost();
}

// A damaged answer cannot be trusted to name its block, so none is passed on.
void EffectBlockEditor::answerDamaged()
{
    manualRecords_.damaged();
}
