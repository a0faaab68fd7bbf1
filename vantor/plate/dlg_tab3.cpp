/*
 * Turns one block's colour plate or pattern wheel effect into controls and keeps them in step with
 * the controller. User actions go through editField or editList into one of two record rules,
 * which build their frames with the lambdas given in the constructor. Frames coming back enter
 * through receiveRecord and receiveList, are matched against this tab's address, pass the rule and
 * then fill the controls. Previews bypass the rules and go straight to the sender. The slot pop-up
 * hangs on the title label and follows hover, clicks and the link state.
 */
#include "vantor/plate/dlg_tab3.h"

#include "controls/wheel_policy.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/page/connection_controls.h"
#include "vantor/plate/dlg_color_plate_effect.h"
#include "vantor/plate/dlg_color_plate_scroll.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using plate_record::Field;

namespace {
// Each of the two rules holds a single record, that of this tab's block, so one constant key
// serves both.
constexpr int kRecordKey = 0;
// The slider limits equal the ranges in plate_record (0..100 and 0..600), so set() has nothing to
// clamp in a slider's value.
constexpr int kSpeedMax = 100;
// Tenths of a second, so the slider ends at 60.0 s.
constexpr int kTimeMax = 600;
// Time for the pointer to cross from the label into the pop-up.
constexpr int kPopupGraceMs = 300;

QString tenths(int value)
{
    return QString::number(value / 10.0, 'f', 1);
}
}  // namespace

// The rule lambdas read the model code and the address each time a frame is built, so a changed
// model code takes effect without a new tab. ColourPlate becomes the Colour kind; any other tab
// kind becomes Pattern.
CDlgTab3::CDlgTab3(const EffectTabCall& call)
    : CDlgBase(call.parent, Placement::Embedded),
      context_(call.context),
      key_(call.key),
      kind_(call.tab.kind == effect_tabs::TabKind::ColourPlate ? slot_list::Kind::Colour : slot_list::Kind::Pattern),
      which_(call.tab.number),
      rule_(call.context.sender, call.context.scheduler,
            Rule::Frames{[this](const int&) {
                             // A read has no values to send, but frame() copies the fields from a
                             // record whatever the action, so it gets the initial one.
                             return plate_record::frame(plate_record::initialRecord(kind_), kind_, which_, model(),
                                                        address(), plate_record::Read);
                         },
                         [this](const int&, const QByteArray& record) {
                             return plate_record::frame(record, kind_, which_, model(), address(), plate_record::Write);
                         },
                         [this](const int&) {
                             // The sub-command already tells plate 1 from plate 2, so just the
                             // block follows it. Colour plate 1 at mode 0, group 1, block 2 gives
                             // tab/33/0/1/2, since 0x21 is 33.
                             return QByteArray("tab/") + QByteArray::number(plate_record::subCommand(kind_, which_)) +
                                    '/' + QByteArray::number(key_.mode) + '/' + QByteArray::number(key_.group) + '/' +
                                    QByteArray::number(key_.block);
                         },
                         kDelayMs, kDelayMs, 1}),
      listRule_(call.context.sender, call.context.scheduler,
                ListRule::Frames{[this](const int&) { return slot_list::readRequest(model(), kind_, listAddress()); },
                                 [this](const int&, const slot_list::Slots& chosen) {
                                     return slot_list::writeFrame(model(), kind_, listAddress(), chosen);
                                 },
                                 [this](const int&) {
                                     // Both plates share one list sub-command, so the plate number
                                     // has to be part of this key; without it their lists would
                                     // have the same one.
                                     return QByteArray("slot-list/") + QByteArray::number(slot_list::subCommand(kind_)) +
                                            '/' + QByteArray::number(key_.mode) + '/' + QByteArray::number(key_.group) +
                                            '/' + QByteArray::number(key_.block) + '/' + QByteArray::number(which_);
                                 },
                                 kDelayMs, kDelayMs, 1})
{
    const bool colour = kind_ == slot_list::Kind::Colour;
    const QString title = colour ? QStringLiteral("色盘效果") : QStringLiteral("图案效果");

    enable_ = new QRadioButton(QStringLiteral("启用"), this);
    disable_ = new QRadioButton(QStringLiteral("不启用"), this);
    auto* enabling = new QButtonGroup(this);
    enabling->addButton(enable_, 1);
    enabling->addButton(disable_, 0);
    // idClicked comes from a click, not from setChecked, so fill() can set the buttons without
    // causing an edit. The ids 1 and 0 are the values stored in the record.
    connect(enabling, &QButtonGroup::idClicked, this, [this](int id) { editField(Field::Enable, id); });

    effect_ = new QComboBox(this);
    effect_->addItems({QStringLiteral("无"), QStringLiteral("切换"), QStringLiteral("随机"), QStringLiteral("预留")});
    connect(effect_, &QComboBox::activated, this, [this](int index) { editField(Field::Effect, index); });
    split_ = new QComboBox(this);
    split_->addItems({QStringLiteral("不拆分"), QStringLiteral("中间拆分"), QStringLiteral("两端拆分")});
    // The record counts the split from 1, the combo box from 0: index 1, "中间拆分", is stored as 2.
    connect(split_, &QComboBox::activated, this, [this](int index) { editField(Field::Split, index + 1); });
    splitReverse_ = new QCheckBox(QStringLiteral("拆分反向"), this);
    connect(splitReverse_, &QCheckBox::clicked, this, [this](bool on) { editField(Field::SplitReverse, on ? 1 : 0); });
    inOrder_ = new QCheckBox(QStringLiteral("顺序"), this);
    random_ = new QCheckBox(QStringLiteral("随机"), this);
    // One excludes the other: the record holds which one.
    connect(inOrder_, &QCheckBox::clicked, this, [this](bool on) { editField(Field::Order, on ? 1 : 2); });
    connect(random_, &QCheckBox::clicked, this, [this](bool on) { editField(Field::Order, on ? 2 : 1); });
    // Kept by the record, not offered to the installer.
    for (QWidget* hidden : {static_cast<QWidget*>(splitReverse_), static_cast<QWidget*>(inOrder_),
                            static_cast<QWidget*>(random_)})
        hidden->setVisible(false);

    // Joins a slider and its value box. The slider holds the value and the box follows it; an edit
    // is made when the user ends a movement or presses Enter, not at each value on the way.
    const auto makeSlider = [this](int max, QSlider*& slider, QLineEdit*& edit, Field field, bool inTenths) {
        slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, max);
        edit = new QLineEdit(inTenths ? tenths(0) : QStringLiteral("0"), this);
        edit->setMaximumWidth(60);
        QSlider* s = slider;
        QLineEdit* e = edit;
        connect(s, &QSlider::valueChanged, this, [e, inTenths](int value) {
            e->setText(inTenths ? tenths(value) : QString::number(value));
        });
        // A drag gives one edit, with the value at which it was released.
        connect(s, &QSlider::sliderReleased, this, [this, s, field] { editField(field, s->value()); });
        // Keyboard and page steps end without sliderReleased, so they are picked up here. Qt emits
        // this signal before the slider takes over the new value, so the queued call is needed to
        // read the new one and not the old. SliderMove is left to the release above.
        connect(s, &QSlider::actionTriggered, this, [this, s, field](int action) {
            if (action != QAbstractSlider::SliderMove)
                QMetaObject::invokeMethod(this, [this, s, field] { editField(field, s->value()); }, Qt::QueuedConnection);
        });
        connect(e, &QLineEdit::returnPressed, this, [this, s, e, max, field, inTenths] {
            bool ok = false;
            const double typed = e->text().trimmed().toDouble(&ok);
            // Text that is no number leaves the slider and the record as they were.
            if (!ok)
                return;
            // Seconds are typed but tenths are stored: 2.5 gives 25, and 12.34 gives 123, shown
            // again as 12.3. Input beyond the range is held at the limit, so 75 seconds becomes
            // 750 and then 600.
            const int value = std::clamp(int(std::lround(inTenths ? typed * 10 : typed)), 0, max);
            s->setValue(value);
            editField(field, value);
        });
    };
    makeSlider(kSpeedMax, speed_, speedEdit_, Field::SwitchSpeed, false);
    makeSlider(kTimeMax, time_, timeEdit_, Field::TimeDifference, true);

    preview_ = new QPushButton(QStringLiteral("预览"), this);
    stopPreview_ = new QPushButton(QStringLiteral("停止预览"), this);
    // Enter confirms a value box; it must never start a preview too.
    preview_->setAutoDefault(false);
    stopPreview_->setAutoDefault(false);
    connect(preview_, &QPushButton::clicked, this, [this] { preview(plate_record::PreviewStart); });
    connect(stopPreview_, &QPushButton::clicked, this, [this] { preview(plate_record::PreviewStop); });

    auto* box = new QGroupBox(title, this);
    label_ = new QToolButton(box);
    label_->setText(title);
    label_->setAutoRaise(true);
    label_->setToolTip(QStringLiteral("指向或单击此处选择参与效果的槽位"));
    // QToolButton has no signal for the pointer entering or leaving, so eventFilter watches for
    // both.
    label_->installEventFilter(this);
    connect(label_, &QToolButton::clicked, this, [this] {
        // A click on a pop-up that hover has opened pins it, and the next click unpins and hides
        // it. If it is hidden, a click opens it pinned.
        popupPinned_ = !popup_->isVisible() || !popupPinned_;
        showPopup(popupPinned_);
    });
    strip_ = new CDlgColorPlateScroll(kind_, box);
    popup_ = new CDlgColorPlateEffect(this);
    connect(popup_, &CDlgColorPlateEffect::left, this, &CDlgTab3::hidePopupUnlessPointed);
    // The list is written whole, so a changed tick also carries the slot picked in the strip. The
    // values are captured by copy, so the change does not depend on the widgets when it runs.
    connect(popup_, &CDlgColorPlateEffect::ticksChanged, this, [this] {
        const auto ticks = popup_->ticked();
        const int count = popup_->slotCount();
        const int picked = strip_->picked();
        editList([ticks, count, picked](slot_list::Slots& chosen) {
            chosen.count = count;
            chosen.ticked = ticks;
            chosen.picked = picked;
        });
    });
    // The counterpart for a pick: the ticks and the count come from the pop-up, so that a new pick
    // does not erase them.
    connect(strip_, &CDlgColorPlateScroll::slotPicked, this, [this](int slot) {
        const auto ticks = popup_->ticked();
        const int count = popup_->slotCount();
        editList([ticks, count, slot](slot_list::Slots& chosen) {
            chosen.count = count;
            chosen.ticked = ticks;
            chosen.picked = slot;
        });
    });
    auto* boxLayout = new QGridLayout(box);
    boxLayout->addWidget(label_, 0, 0);
    boxLayout->addWidget(effect_, 0, 1);
    boxLayout->addWidget(inOrder_, 0, 2);
    boxLayout->addWidget(random_, 0, 3);
    boxLayout->setColumnStretch(4, 1);
    boxLayout->addWidget(strip_, 1, 0, 1, 5);

    auto* grid = new QGridLayout;
    grid->addWidget(enable_, 0, 0);
    grid->addWidget(disable_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("拆分"), this), 1, 0);
    grid->addWidget(split_, 1, 1);
    grid->addWidget(splitReverse_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("切换速度"), this), 2, 0);
    grid->addWidget(speed_, 2, 1, 1, 2);
    grid->addWidget(speedEdit_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("时差"), this), 3, 0);
    grid->addWidget(time_, 3, 1, 1, 2);
    grid->addWidget(timeEdit_, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("秒"), this), 3, 4);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(preview_);
    buttons->addWidget(stopPreview_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // Gives the controls defined values before an answer arrives. The rule is not told, so these
    // defaults do not count as a received record.
    fill(plate_record::initialRecord(kind_));
    context_.dispatcher.addHandler(ReceiveRoute::EffectTabRecord, this,
                                   [this](const QByteArray& frame) { receiveRecord(frame); });
    context_.dispatcher.addHandler(ReceiveRoute::EffectTabList, this,
                                   [this](const QByteArray& frame) { receiveList(frame); });
    // The bytes of a damaged frame may name the wrong block, so they are not looked at; the rule
    // just learns that damage occurred.
    context_.dispatcher.addDamagedHandler(ReceiveRoute::EffectTabRecord, this,
                                          [this](const QByteArray&) { rule_.damaged(); });
    context_.dispatcher.addDamagedHandler(ReceiveRoute::EffectTabList, this,
                                          [this](const QByteArray&) { listRule_.damaged(); });
    // A loss is told to both rules before the controls are disabled. When the link returns, this
    // handler just enables the controls.
    connect(&context_.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected) {
            rule_.linkLost();
            listRule_.linkLost();
        }
        applyConnection(connected);
    });
    // The editor reads the record and then the slot list when it shows the tab.
    rule_.watch(kRecordKey);
    listRule_.watch(kRecordKey);
    // The signal reports changes only, so the present state has to be applied once by hand.
    applyConnection(context_.link.isConnected());
    wheel_policy::applyTo(this);
}

CDlgTab3::~CDlgTab3() = default;

std::uint8_t CDlgTab3::model() const
{
    return context_.link.modelCode();
}

// Disabling the label does not close an open pop-up, so that is hidden separately. The controls
// and the pop-up must exist by now, which is why the constructor calls this near its end.
void CDlgTab3::applyConnection(bool connected)
{
    connection_controls::enableWhenConnected({enable_, disable_, effect_, split_, splitReverse_, inOrder_, random_,
                                              speed_, speedEdit_, time_, timeEdit_, preview_, stopPreview_, label_,
                                              strip_},
                                             connected);
    if (!connected)
        showPopup(false);
}

// An answer has to pass the length and sub-command test in addressOf, the address comparison and
// the rule. The controls are then filled from the record the rule holds, not from the frame.
void CDlgTab3::receiveRecord(const QByteArray& frame)
{
    const std::optional<plate_record::Address> of = plate_record::addressOf(frame, kind_, which_);
    // Another block's answer must never fill this one.
    if (!of || !(*of == address()))
        return;
    // addressOf has made sure of at least 32 bytes, so byte 5 can be read. Action 1 marks the echo
    // of a write; any other value is taken as a read.
    const auto kind = std::uint8_t(frame[5]) == plate_record::Write ? Rule::Answer::WriteEcho : Rule::Answer::Read;
    if (rule_.receive(kRecordKey, frame.left(plate_record::kLength), kind))
        fill(*rule_.record(kRecordKey));
}

// The address compared here includes the plate number, because the sub-command gives the kind
// alone. decode() does not hand on the action byte, so each matching answer is entered as a read.
void CDlgTab3::receiveList(const QByteArray& frame)
{
    const std::optional<slot_list::Answer> answer = slot_list::decode(frame);
    if (!answer || answer->kind != kind_ || !(answer->address == listAddress()))
        return;
    if (!listRule_.receive(kRecordKey, answer->state, ListRule::Answer::Read))
        return;
    // Pop-up and strip are set from the same list, since a later edit in either of them sends what
    // both show.
    const slot_list::Slots& shown = *listRule_.record(kRecordKey);
    popup_->setSlots(shown.count, shown.ticked);
    strip_->setPicked(shown.picked);
}

// Shows a record without editing it. Where value() finds a field out of range, the control keeps
// what it showed, except the effect box, which goes blank.
void CDlgTab3::fill(const QByteArray& record)
{
    filling_ = true;
    // The Enable field admits any byte, but 1 alone selects "启用"; 0 and 2..255 select "不启用".
    if (const auto enabled = plate_record::value(record, kind_, Field::Enable))
        (*enabled == 1 ? enable_ : disable_)->setChecked(true);
    const auto effect = plate_record::value(record, kind_, Field::Effect);
    effect_->setCurrentIndex(effect ? *effect : -1);
    if (const auto split = plate_record::value(record, kind_, Field::Split))
        split_->setCurrentIndex(*split - 1);
    if (const auto reverse = plate_record::value(record, kind_, Field::SplitReverse))
        splitReverse_->setChecked(*reverse == 1);
    if (const auto order = plate_record::value(record, kind_, Field::Order)) {
        inOrder_->setChecked(*order == 1);
        random_->setChecked(*order == 2);
    }
    // The value boxes need no code here, because setValue updates them through valueChanged.
    if (const auto speed = plate_record::value(record, kind_, Field::SwitchSpeed))
        speed_->setValue(*speed);
    if (const auto time = plate_record::value(record, kind_, Field::TimeDifference))
        time_->setValue(*time);
    filling_ = false;
}

// Changes one field of the record the rule holds, so the others go out unchanged in the written
// frame. The value is the one the record stores, not a combo box index.
void CDlgTab3::editField(Field field, int value)
{
    if (filling_)
        return;
    rule_.edit(kRecordKey, [this, field, value](QByteArray& record) { plate_record::set(record, kind_, field, value); });
}

void CDlgTab3::editList(const ListRule::Change& change)
{
    listRule_.edit(kRecordKey, change);
}

// Sends the whole record with a preview action, so the preview uses the values held by the rule,
// or the initial ones when it has no record. No field changes, so this does not go through edit().
void CDlgTab3::preview(plate_record::Action action)
{
    const QByteArray* record = rule_.record(kRecordKey);
    context_.sender.send(plate_record::frame(record ? *record : plate_record::initialRecord(kind_), kind_, which_,
                                             model(), address(), action),
                         kDelayMs);
}

// The pop-up's top left corner is put at the label's top right corner, so that the pointer can
// pass from one to the other.
void CDlgTab3::showPopup(bool show)
{
    if (!show) {
        popup_->hide();
        return;
    }
    popup_->move(label_->mapToGlobal(QPoint(label_->width(), 0)));
    popup_->show();
    popup_->raise();
}

// Leaving the label is often the way into the pop-up, and the reverse, so the decision waits for
// the grace time and goes by where the pointer is then. The timer has the tab as its context and
// does not fire once the tab is deleted.
void CDlgTab3::hidePopupUnlessPointed()
{
    QTimer::singleShot(kPopupGraceMs, this, [this] {
        // Tested when the timer fires, so a click during the wait still keeps the pop-up open.
        if (popupPinned_)
            return;
        const QPoint at = QCursor::pos();
        const bool overLabel = label_->rect().contains(label_->mapFromGlobal(at));
        const bool overPopup = popup_->rect().contains(popup_->mapFromGlobal(at));
        if (!overLabel && !overPopup)
            showPopup(false);
    });
}

// Hover over a disabled label is ignored; otherwise it would open the pop-up while there is no
// link.
bool CDlgTab3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label_ && label_->isEnabled()) {
        if (event->type() == QEvent::Enter)
            showPopup(true);
        else if (event->type() == QEvent::Leave)
            hidePopupUnlessPointed();
    }
    // The event is passed on, so that the button still handles its own hover look and clicks.
    return CDlgBase::eventFilter(watched, event);
}

QWidget* makePlateTab(const EffectTabCall& call)
{
    return new CDlgTab3(call);
}
