/*
 * Keeps a tab for one effect block in step with the controller. Subclasses build their controls
 * with the add functions, and a user change goes through editField() and edit() to the record
 * rule, which gets the bytes to send from writeFrame(). Answers reach receive(), which picks out
 * the tab's own, passes them to the rule and calls fill() for the record on show. The layout says
 * where a field lies, so a bound control needs only a name and an index. filling_ keeps fill()
 * from causing edits, and refreshEnabling() combines the link state with each row's own obstacle.
 */
#include "vantor/tabs/effect_tab_base.h"

#include "controls/wheel_policy.h"
#include "vantor/effect/block_editor.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/page_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <cmath>

using tab_records::Name;

namespace {

QString fixtureLacksChannel()
{
    return QStringLiteral("灯具没有此通道");
}

// The record key is part of the text, so two steps of one block get different keys while repeated
// writes of one step share theirs.
QByteArray supersedeKey(std::uint8_t sub, tab_records::Address a, int key)
{
    return QStringLiteral("effect-tab/%1/%2/%3/%4/%5").arg(sub).arg(a.mode).arg(a.group).arg(a.block).arg(key).toLatin1();
}

}  // namespace

EffectTabBase::EffectTabBase(const EffectTabCall& call, std::uint8_t sub)
    : EffectTabBase(call.context, call.editor, call.key, call.parent, sub, Placement::Embedded)
{
}

// sub must be one that layoutFor() knows, since the result is dereferenced at once. The rule gets
// functions rather than ready frames, so each frame is built with the model code of that moment,
// and writeFrame() reaches a subclass's override once construction is over.
EffectTabBase::EffectTabBase(PageContext& context, EffectBlockEditor& editor, EffectBlockKey key, QWidget* parent,
                             std::uint8_t sub, Placement placement)
    : CDlgBase(parent, placement),
      context_(context),
      editor_(editor),
      layout_(*tab_records::layoutFor(sub)),
      address_{key.mode, key.group, key.block},
      rule_(context.sender, context.scheduler,
            {[this](int key) { return tab_records::readFrame(layout_, model(), address_, key); },
             [this](int, const QByteArray& record) { return writeFrame(record); },
             [this](int key) { return supersedeKey(layout_.sub, address_, key); }, kDelayMs, kDelayMs, 1})
{
    // The routes are not tied to one tab or block, so receive() has to check what each answer
    // belongs to.
    for (ReceiveRoute route : {ReceiveRoute::EffectTabRecord, ReceiveRoute::EffectWideTabRecord, ReceiveRoute::CustomPoints})
        context_.dispatcher.addHandler(route, this, [this](const QByteArray& answer) { receive(answer); });
    // Damaged bytes are not matched against the layout or address; the rule is told in either
    // case.
    for (ReceiveRoute route : {ReceiveRoute::EffectTabRecord, ReceiveRoute::EffectWideTabRecord, ReceiveRoute::CustomPoints})
        context_.dispatcher.addDamagedHandler(route, this, [this](const QByteArray&) { rule_.damaged(); });
    // The editor reads tab records too. Its read counts for this tab only if it names the same sub
    // and the record on show: with CDlgTab8 on step 4, the editor's read of step 1 is ignored.
    connect(&editor_, &EffectBlockEditor::tabReadSent, this, [this](std::uint8_t readSub) {
        if (readSub == layout_.sub && editorReadKey() == recordKey())
            rule_.showAskedWith(recordKey());
    });
    connect(&context_.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected)
            rule_.linkLost();
        refreshEnabling();
    });
    rule_.watch(recordKey());
    // Also when the editor is opened without a page around it; controls added below are covered.
    wheel_policy::applyTo(this);
}

EffectTabBase::~EffectTabBase() = default;

std::uint8_t EffectTabBase::model() const
{
    return context_.link.modelCode();
}

// Null when the rule has no record for the key on show, so callers must check.
const QByteArray* EffectTabBase::record() const
{
    return rule_.record(recordKey());
}

// Falls back to the layout's initial record, so a preview can be sent before a record has been
// read.
QByteArray EffectTabBase::currentRecord() const
{
    const QByteArray* shown = record();
    return shown ? *shown : tab_records::initialRecord(layout_);
}

QByteArray EffectTabBase::writeFrame(const QByteArray& record)
{
    return tab_records::frame(layout_, record, model(), address_, tab_records::Action::Write);
}

QByteArray EffectTabBase::stopPreviewFrame() const
{
    return tab_records::frame(layout_, currentRecord(), model(), address_, tab_records::Action::PreviewStop);
}

// Hides what is held before asking, for a move to another key. readAgain() skips that and suits
// the same key after its content has changed on the controller.
void EffectTabBase::showOnlyAndRead(int key)
{
    rule_.hideAll();
    rule_.reload(key);
}

void EffectTabBase::readAgain(int key)
{
    rule_.reload(key);
}

void EffectTabBase::edit(const std::function<void(QByteArray&)>& change)
{
    // Controls can signal a change while fill() sets them; that is not a user's edit and must not
    // be written back.
    if (filling_)
        return;
    rule_.edit(recordKey(), change);
}

void EffectTabBase::editField(Name name, int index, int value)
{
    // The function may run after this call returns, once a record has come: name, index and value
    // are copied, and layout refers to the member, not to a local.
    const tab_records::Layout& layout = layout_;
    edit([&layout, name, index, value](QByteArray& record) { tab_records::set(record, layout, name, index, value); });
}

void EffectTabBase::receive(const QByteArray& answer)
{
    // Has to come first, because the bytes read below have their meaning only in an answer of this
    // layout and address.
    if (!tab_records::belongsTo(answer, layout_, address_))
        return;
    std::optional<int> carried;
    // A block byte of 0 leaves carried empty, so the rule gets the answer without a key. Otherwise
    // a tab with a single record uses key 0, and a layout with a step field uses the step: an
    // answer for step 3 is passed on as 3, and one whose step cannot be read is dropped.
    const bool carriesBlock = std::uint8_t(answer[layout_.address.block]) != 0;
    if (carriesBlock) {
        carried = 0;
        if (layout_.find(Name::Step))
            carried = tab_records::valueOf(answer, layout_, Name::Step);
        if (!carried)
            return;
    }
    // Byte 5 holds the action, which separates the echo of a write from the answer to a read.
    const auto kind = std::uint8_t(answer[5]) == std::uint8_t(tab_records::Action::Write)
                          ? RecordRule<int, QByteArray>::Answer::WriteEcho
                          : RecordRule<int, QByteArray>::Answer::Read;
    const std::optional<int> filled = rule_.receive(carried, answer, kind);
    // An answer for step 3 is not drawn while step 2 is on show.
    if (!filled || *filled != recordKey())
        return;
    filling_ = true;
    fill(*rule_.record(*filled));
    filling_ = false;
}

void EffectTabBase::fill(const QByteArray& record)
{
    for (SliderRow& row : sliders_) {
        const std::optional<int> value = tab_records::valueOf(record, layout_, row.name, row.index);
        const tab_records::FieldLayout* field = layout_.find(row.name, row.index);
        // A field's cleared mark is not a level, so the slider keeps its place when the record
        // holds it. A negative cleared means the field has no such mark.
        if (value && !(field->cleared >= 0 && *value == field->cleared))
            setSliderValue(row, *value);
    }
    for (const Binding& binding : bindings_) {
        const std::optional<int> value = tab_records::valueOf(record, layout_, binding.name, binding.index);
        if (binding.kind == Binding::Check) {
            if (value)
                static_cast<QCheckBox*>(binding.control)->setChecked(*value == 1);
        } else if (value) {
            auto* combo = static_cast<QComboBox*>(binding.control);
            // With firstValue 1, a stored 3 is index 2. A value outside the list leaves the combo
            // as it was.
            const int index = *value - binding.firstValue;
            if (index >= 0 && index < combo->count())
                combo->setCurrentIndex(index);
        }
    }
    // Stays null in tabs that do not call addEnableRadios(), such as CDlgTab8.
    if (enable_) {
        const tab_records::FieldLayout* field = layout_.find(Name::Enable);
        (readField(record, field->at) == 1 ? enable_ : disable_)->setChecked(true);
    }
}

QString EffectTabBase::showValue(const SliderRow& row, int value) const
{
    // Tenths are kept as whole numbers and divided only for display: 25 shows as 2.5.
    return row.unit == Unit::Tenths ? QString::asprintf("%0.1f", value / 10.0) : QString::number(value);
}

void EffectTabBase::setSliderValue(SliderRow& row, int value)
{
    // With valueChanged held back the text must be set here. It is taken from the slider after
    // clamping, so 130 on a 0-100 slider shows 100.
    const QSignalBlocker block(row.slider);
    row.slider->setValue(value);
    row.edit->setText(showValue(row, row.slider->value()));
}

// Seconds are rounded to the nearest tenth: 2.37 becomes 24 and shows as 2.4. Text that is not a
// number is replaced by the slider's value and nothing is written; a number out of range is
// clamped first, so the written value is the one shown.
void EffectTabBase::commitEdit(SliderRow& row)
{
    bool ok = false;
    int value = 0;
    if (row.unit == Unit::Tenths) {
        const double seconds = row.edit->text().toDouble(&ok);
        value = int(std::lround(seconds * 10));
    } else {
        value = row.edit->text().toInt(&ok);
    }
    if (!ok) {
        row.edit->setText(showValue(row, row.slider->value()));
        return;
    }
    setSliderValue(row, std::clamp(value, row.slider->minimum(), row.slider->maximum()));
    editField(row.name, row.index, row.slider->value());
}

EffectTabBase::SliderRow& EffectTabBase::addSlider(QGridLayout* grid, int gridRow, int column, const QString& label,
                                                   Name name, int index, int min, int max, Unit unit)
{
    // Callers keep pointers to the row and the lambdas below hold a reference, so sliders_ must
    // not move its elements when it grows.
    SliderRow& row = sliders_.emplace_back();
    row.name = name;
    row.index = index;
    row.unit = unit;
    row.slider = new QSlider(Qt::Horizontal, this);
    row.slider->setRange(min, max);
    row.slider->setAccessibleName(label);
    row.edit = new QLineEdit(this);
    row.edit->setFixedWidth(56);
    row.edit->setText(showValue(row, min));
    grid->addWidget(new QLabel(label, this), gridRow, column);
    grid->addWidget(row.slider, gridRow, column + 1);
    grid->addWidget(row.edit, gridRow, column + 2);
    // Only the text follows a drag; the write waits for the release, so one drag does not flood
    // the controller.
    connect(row.slider, &QSlider::valueChanged, this, [this, &row](int value) { row.edit->setText(showValue(row, value)); });
    // Keys and clicks on the groove change the value without a drag: they write as a release does.
    connect(row.slider, &QSlider::sliderReleased, this, [this, &row] { editField(row.name, row.index, row.slider->value()); });
    // actionTriggered is emitted before the slider takes its new value, so the write is queued and
    // reads the value afterwards. SliderMove and a slider held down are left out because the
    // release writes them.
    connect(row.slider, &QSlider::actionTriggered, this, [this, &row](int action) {
        if (action != QAbstractSlider::SliderMove && !row.slider->isSliderDown())
            QMetaObject::invokeMethod(this, [this, &row] { editField(row.name, row.index, row.slider->value()); },
                                      Qt::QueuedConnection);
    });
    connect(row.edit, &QLineEdit::returnPressed, this, [this, &row] { commitEdit(row); });
    refreshEnabling();
    return row;
}

QCheckBox* EffectTabBase::addCheck(const QString& text, Name name, int index)
{
    auto* box = new QCheckBox(text, this);
    bindings_.push_back({Binding::Check, box, name, index, 0});
    connect(box, &QCheckBox::clicked, this, [this, name, index](bool checked) { editField(name, index, checked ? 1 : 0); });
    linkControls_.append(box);
    return box;
}

QComboBox* EffectTabBase::addCombo(const QStringList& items, Name name, int firstValue)
{
    auto* combo = new QComboBox(this);
    combo->addItems(items);
    bindings_.push_back({Binding::Combo, combo, name, 0, firstValue});
    // activated comes from the user's choice alone, so setCurrentIndex() in fill() writes nothing.
    // The row is stored plus firstValue, which fill() subtracts again.
    connect(combo, &QComboBox::activated, this, [this, name, firstValue](int index) { editField(name, 0, index + firstValue); });
    linkControls_.append(combo);
    return combo;
}

QWidget* EffectTabBase::addEnableRadios()
{
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    enable_ = new QRadioButton(QStringLiteral("启用"), box);
    disable_ = new QRadioButton(QStringLiteral("不启用"), box);
    // Shown as not enabled until a record says otherwise; setChecked() emits no clicked, so
    // nothing is written.
    disable_->setChecked(true);
    // A group of their own: left to auto-exclusion they would be taken together with the
    // editor's "图形"/"手动" radios, which are found among all the dialog's descendants.
    auto* group = new QButtonGroup(box);
    group->addButton(enable_);
    group->addButton(disable_);
    layout->addWidget(enable_);
    layout->addWidget(disable_);
    layout->addStretch();
    connect(enable_, &QRadioButton::clicked, this, [this] { editField(Name::Enable, 0, 1); });
    connect(disable_, &QRadioButton::clicked, this, [this] { editField(Name::Enable, 0, 0); });
    linkControls_ << enable_ << disable_;
    return box;
}

QWidget* EffectTabBase::addPreviewButtons()
{
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    preview_ = new QPushButton(QStringLiteral("预览"), box);
    stopPreview_ = new QPushButton(QStringLiteral("停止预览"), box);
    layout->addStretch();
    layout->addWidget(preview_);
    layout->addWidget(stopPreview_);
    connect(preview_, &QPushButton::clicked, this, [this] {
        context_.sender.send(
            tab_records::frame(layout_, currentRecord(), model(), address_, tab_records::Action::PreviewStart), kDelayMs);
    });
    // The frame is built at the click through a virtual call, so a subclass can stop its preview
    // with a different one.
    connect(stopPreview_, &QPushButton::clicked, this, [this] { context_.sender.send(stopPreviewFrame(), kDelayMs); });
    linkControls_ << preview_ << stopPreview_;
    refreshEnabling();
    return box;
}

void EffectTabBase::addLinkControl(QWidget* control)
{
    linkControls_.append(control);
    refreshEnabling();
}

// An empty reason makes the row usable again. setFixtureHas() stores its reason in the same place,
// so the later of the two calls wins.
void EffectTabBase::setUnusable(SliderRow& row, const QString& why)
{
    row.unusable = why;
    refreshEnabling();
}

void EffectTabBase::setFixtureHas(SliderRow& row, bool has, Lacking lacking)
{
    row.unusable = has ? QString() : fixtureLacksChannel();
    if (!has) {
        // Changes the display only: setSliderValue() blocks the slider's signal and no edit is
        // made, so the record keeps its value. Lacking::Empty also blanks the text, which would
        // otherwise read 0.
        setSliderValue(row, 0);
        if (lacking == Lacking::Empty)
            row.edit->clear();
    }
    refreshEnabling();
}

// A row needs both the link and an empty reason. Without the link the tooltip asks for a
// connection, even on a row the fixture lacks, and the row's own reason appears once connected.
// The other controls depend on the link alone.
void EffectTabBase::refreshEnabling()
{
    const bool connected = context_.link.isConnected();
    for (SliderRow& row : sliders_) {
        const bool usable = connected && row.unusable.isEmpty();
        const QString why = !connected ? page_texts::needsConnection() : row.unusable;
        for (QWidget* control : {static_cast<QWidget*>(row.slider), static_cast<QWidget*>(row.edit)}) {
            control->setEnabled(usable);
            control->setToolTip(usable ? QString() : why);
        }
    }
    connection_controls::enableWhenConnected(linkControls_, connected);
}
