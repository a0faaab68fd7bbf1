/*
 * Programs a block step by step, with 32 channel values and timing fields in the record of each
 * step. step_ names the record on show: it is the key for the base's edits, so it must change
 * before an edit or read for another step is asked for. Choosing a step hides the old record and
 * reads the new one. Channel and field changes go through edit(), while copying, clearing and
 * filling are commands to the controller followed by a fresh read. fill() then redraws the step
 * lists and the strip from the answer.
 */
#include "vantor/tabs/dlg_tab8.h"

#include "vantor/effect/block_editor.h"
#include "vantor/model/data_model.h"
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"
#include "vantor/tabs/manual_steps.h"
#include "vantor/tabs/tab_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using tab_records::Name;

namespace {
constexpr int kChannelBlock = 32;
constexpr int kMostMilliseconds = 10000;

QStringList stepItems(int count)
{
    QStringList items;
    for (int step = 1; step <= count; ++step)
        items << QString::number(step);
    return items;
}
}  // namespace

CDlgTab8::CDlgTab8(const EffectTabCall& call) : EffectTabBase(call, tab_records::kManual)
{
    total_ = new QComboBox(this);
    total_->addItems(stepItems(manual_steps::kSteps));
    current_ = new QComboBox(this);
    // Offers step 1 alone until a record tells the total.
    current_->addItems(stepItems(1));
    copyList_ = new QComboBox(this);
    copyPrevious_ = new QPushButton(QStringLiteral("复制上一步"), this);
    copyBeforePrevious_ = new QPushButton(QStringLiteral("复制前一步"), this);
    copyChosen_ = new QPushButton(QStringLiteral("单灯复制"), this);
    clear_ = new QPushButton(QStringLiteral("清零"), this);
    full_ = new QPushButton(QStringLiteral("满值"), this);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* control : {static_cast<QWidget*>(total_), static_cast<QWidget*>(current_), static_cast<QWidget*>(copyList_),
                             static_cast<QWidget*>(copyPrevious_), static_cast<QWidget*>(copyBeforePrevious_),
                             static_cast<QWidget*>(copyChosen_), static_cast<QWidget*>(clear_), static_cast<QWidget*>(full_)})
        addLinkControl(control);

    auto* steps = new QHBoxLayout;
    steps->addWidget(new QLabel(QStringLiteral("总步骤数"), this));
    steps->addWidget(total_);
    steps->addWidget(new QLabel(QStringLiteral("当前步骤"), this));
    steps->addWidget(current_);
    steps->addSpacing(16);
    steps->addWidget(copyPrevious_);
    steps->addWidget(copyBeforePrevious_);
    steps->addWidget(copyList_);
    steps->addWidget(copyChosen_);
    steps->addWidget(clear_);
    steps->addWidget(full_);
    steps->addStretch();

    auto* grid = new QGridLayout;
    addSlider(grid, 0, 0, QStringLiteral("执行时长(毫秒)"), Name::Duration, 0, 0, kMostMilliseconds, Unit::Milliseconds);
    addSlider(grid, 0, 3, QStringLiteral("时差(毫秒)"), Name::TimeDifference, 0, 0, kMostMilliseconds,
              Unit::Milliseconds);
    auto* split = new QHBoxLayout;
    split->addWidget(new QLabel(QStringLiteral("拆分"), this));
    split->addWidget(addCombo(tab_controls::splitItems(), Name::Split, tab_controls::kFirstSplit));
    split->addWidget(addCheck(QStringLiteral("拆分反向"), Name::SplitReverse));
    split->addStretch();
    grid->addLayout(split, 1, 0, 1, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    strip_ = new CDlgSoundControlTab8Scroll(CDlgSoundControlTab8Scroll::Mode::Effect, this);
    // Each group owns 32 consecutive channels and groups count from 1, so group 3 starts at offset
    // 64.
    strip_->setChannelTypes(context_.model.channelData().mid((call.key.group - 1) * kChannelBlock, kChannelBlock));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(steps);
    layout->addLayout(grid);
    layout->addWidget(strip_, 1);

    rebuildCopyList();
    connect(total_, &QComboBox::activated, this, [this](int index) { totalChosen(index + 1); });
    connect(current_, &QComboBox::activated, this, [this](int index) { stepChosen(index + 1); });
    connect(copyPrevious_, &QPushButton::clicked, this,
            [this] { copyFrom(manual_steps::copySource(manual_steps::Copy::Previous, step_)); });
    connect(copyBeforePrevious_, &QPushButton::clicked, this,
            [this] { copyFrom(manual_steps::copySource(manual_steps::Copy::BeforePrevious, step_)); });
    connect(copyChosen_, &QPushButton::clicked, this, [this] {
        // With nothing selected the data is invalid and toInt() gives 0, which becomes an empty
        // source that copyFrom() ignores.
        const int chosen = copyList_->currentData().toInt();
        copyFrom(chosen >= 1 ? std::optional<int>(chosen) : std::nullopt);
    });
    connect(clear_, &QPushButton::clicked, this, [this] { setAll(0); });
    connect(full_, &QPushButton::clicked, this, [this] { setAll(255); });
    // Changes raised while fill() puts a record on the strip are dropped by edit(), so a read is
    // not written back.
    connect(strip_, &CDlgSoundControlTab8Scroll::changed, this, [this] {
        edit([this](QByteArray& record) { strip_->collect(record); });
    });
}

// Called by the base's record rule when a record is to be written. The run state comes from the
// editor rather than from the record, and it is set on a copy, so the record passed in stays as it
// was. The editor is then handed the same frame that is returned for sending.
QByteArray CDlgTab8::writeFrame(const QByteArray& record)
{
    QByteArray withState = record;
    tab_records::set(withState, layout(), Name::ManualState, editor_.manual() ? 1 : 0);
    const QByteArray frame = tab_records::frame(layout(), withState, model(), address(), tab_records::Action::Write);
    editor_.manualStepWritten(frame);
    return frame;
}

// A step outside 1 to total selects nothing: total 4 with step 6 leaves the combo at -1 instead of
// naming a wrong step.
void CDlgTab8::rebuildSteps(int total, int step)
{
    const QSignalBlocker block(current_);
    current_->clear();
    current_->addItems(stepItems(total));
    current_->setCurrentIndex(step >= 1 && step <= total ? step - 1 : -1);
}

void CDlgTab8::rebuildCopyList()
{
    // Remembers the chosen step rather than its row, since the choices depend on the current step
    // and total and rows can shift. If that step is no longer offered the first entry is taken; an
    // empty list stays without a selection.
    const int kept = copyList_->currentData().toInt();
    const QSignalBlocker block(copyList_);
    copyList_->clear();
    for (int step : manual_steps::copyChoices(step_, total_->currentIndex() + 1))
        copyList_->addItem(QString::number(step), step);
    const int at = copyList_->findData(kept);
    copyList_->setCurrentIndex(at >= 0 ? at : 0);
}

void CDlgTab8::totalChosen(int total)
{
    const int step = manual_steps::stepAfterTotal(step_, total);
    rebuildSteps(total, step);
    if (step != step_) {
        // The step on show is gone: the new total goes onto step 1 once it has come.
        step_ = step;
        showOnlyAndRead(step_);
    }
    rebuildCopyList();
    // Comes last so that the edit lands on the record of the new step_, not on the step that was
    // removed.
    editField(Name::TotalSteps, 0, total);
}

void CDlgTab8::stepChosen(int step)
{
    // Set before the calls below: the copy choices are worked out from it, and an answer is drawn
    // only if its step equals it.
    step_ = step;
    rebuildCopyList();
    showOnlyAndRead(step_);
}

void CDlgTab8::copyFrom(std::optional<int> source)
{
    // Without a step to copy from, neither the command nor the read is sent.
    if (!source)
        return;
    context_.sender.send(manual_steps::copyFrame(model(), address(), *source, step_), kDelayMs);
    // The step changed on the controller: read it, so the next edit goes onto the copy.
    readAgain(step_);
}

void CDlgTab8::setAll(std::uint8_t value)
{
    // One command sets the whole step, so the held record is not edited here. The strip is redrawn
    // by fill() when the read brings the new values.
    context_.sender.send(manual_steps::setAllFrame(model(), address(), step_, value), kDelayMs);
    readAgain(step_);
}

void CDlgTab8::fill(const QByteArray& record)
{
    EffectTabBase::fill(record);
    const std::optional<int> total = tab_records::valueOf(record, layout(), Name::TotalSteps);
    // Set before rebuildCopyList(), which takes the total from this combo.
    total_->setCurrentIndex(total ? *total - 1 : -1);
    const std::optional<int> step = tab_records::valueOf(record, layout(), Name::Step);
    // Without a total in the record all kSteps steps are offered; without a step number the
    // current step_ stands.
    rebuildSteps(total ? *total : manual_steps::kSteps, step ? *step : step_);
    rebuildCopyList();
    strip_->apply(record);
}
