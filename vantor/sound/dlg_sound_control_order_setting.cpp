/*
 * Edits the order of one slice: the constructor builds the controls, start() asks record_ for the
 * order, and receive() takes the answer and draws it with showOrder(). A user's change travels the
 * other way: a control's signal calls change(), which hands a small edit to record_ and redraws
 * from the resulting record. The controls are a view of record_, so code that sets their state
 * blocks their signals; otherwise drawing would count as an edit. Group lists and continuous boxes
 * work with positions among the enabled groups, and the tables filled by buildGroups() translate
 * these to group numbers.
 */
#include "vantor/sound/dlg_sound_control_order_setting.h"

#include "controls/wheel_policy.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/data_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using sound_order::Order;

namespace {

constexpr int kPlacesPerRow = 5;

QComboBox* makeList(const QStringList& items, int id, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    list->addItems(items);
    // StrongFocus leaves out focus by wheel, so turning the wheel over a list does not move the
    // focus to it.
    list->setFocusPolicy(Qt::StrongFocus);
    return list;
}

// Speeds count from 1 and list rows from 0, so speed s stands at index s - 1; choose() and
// chosenSpeed() rely on this.
QStringList speedNames()
{
    QStringList names;
    for (int s = 1; s <= sound_order::kSpeeds; ++s)
        names << sound_order::speedName(s);
    return names;
}

// Lists show mode m (1-based) at index m - 1; anything else leaves them unselected.
void choose(QComboBox* list, int value)
{
    // Without the block, showing a received value would fire currentIndexChanged and come back
    // through change() as an edit.
    const QSignalBlocker block(list);
    list->setCurrentIndex(value >= 1 && value <= list->count() ? value - 1 : -1);
}

QByteArray supersedeKey(const CDlgSoundControlOrderSetting::Key& key)
{
    // Program 3, slice 12 gives "sound-order/3/12"; the slash between the numbers keeps 1/12 and
    // 11/2 apart.
    return "sound-order/" + QByteArray::number(key.first) + '/' + QByteArray::number(key.second);
}

}  // namespace

// The two frame builders ask the link for the model code each time they run, so a frame carries
// the code of that moment, not the one at opening. They go through context_, which is declared
// before record_ and so is bound first.
CDlgSoundControlOrderSetting::CDlgSoundControlOrderSetting(PageContext& context, int program, int slice, QWidget* parent)
    : QDialog(parent),
      context_(context),
      key_(program, slice),
      record_(context.sender, context.scheduler,
              {[this](const Key& k) { return sound_order::readFrame(context_.link.modelCode(), k.first, k.second); },
               [this](const Key& k, const Order& o) {
                   return sound_order::writeFrame(context_.link.modelCode(), k.first, k.second, o);
               },
               &supersedeKey, kReadDelayMs, kWriteDelayMs, 1})
{
    setWindowTitle(program >= 1 ? QStringLiteral("声控时序设置-模式%1-时间片%2").arg(program).arg(slice)
                                : QStringLiteral("声控时序设置"));
    // The header zeroes places_, and 0 would mean the first place; -1 marks a group as hidden
    // until buildGroups() gives out places.
    places_.fill(-1);
    const QStringList cutAndFade = {QStringLiteral("硬切"), QStringLiteral("渐变")};

    blackoutMode_ = makeList(cutAndFade, 1536, this);
    blackoutSpeed_ = makeList(speedNames(), 1540, this);
    blackoutSpeedLabel_ = new QLabel(QStringLiteral("渐变速度:"), this);
    lightingMode_ = makeList(cutAndFade + QStringList{QStringLiteral("心跳")}, 1537, this);
    lightingSpeed_ = makeList(speedNames(), 1541, this);
    lightingSpeedLabel_ = new QLabel(QStringLiteral("渐变速度:"), this);

    auto* modes = new QGridLayout;
    modes->addWidget(new QLabel(QStringLiteral("灭灯模式:"), this), 0, 0);
    modes->addWidget(blackoutMode_, 0, 1);
    modes->addWidget(blackoutSpeedLabel_, 0, 2);
    modes->addWidget(blackoutSpeed_, 0, 3);
    modes->addWidget(new QLabel(QStringLiteral("亮灯模式:"), this), 1, 0);
    modes->addWidget(lightingMode_, 1, 1);
    modes->addWidget(lightingSpeedLabel_, 1, 2);
    modes->addWidget(lightingSpeed_, 1, 3);
    modes->setColumnStretch(4, 1);

    auto* turns = new QGroupBox(QStringLiteral("交替运行"), this);
    auto* turnGrid = new QGridLayout(turns);
    turnGrid->setVerticalSpacing(2);
    for (int i = 0; i < sound_order::kEntries; ++i) {
        EntryControls& entry = entries_[size_t(i)];
        turnGrid->addWidget(new QLabel(QStringLiteral("声控顺序%1").arg(i + 1), turns), i, 0);
        entry.enabled = new QCheckBox(QStringLiteral("启用"), turns);
        entry.enabled->setObjectName(QString::number(20691 + i));
        turnGrid->addWidget(entry.enabled, i, 1);
        connect(entry.enabled, &QCheckBox::toggled, this,
                [this, i](bool on) { change([i, on](Order& o) { o.entries[size_t(i)].enabled = on; }); });
        for (int k = 0; k < sound_order::kGroupsPerEntry; ++k) {
            // Object names advance by three per entry: i = 1, k = 2 gives 20651 + 3 + 2 = 20656.
            // The list stays empty until buildGroups() fills it.
            QComboBox* list = makeList({}, 20651 + 3 * i + k, turns);
            entry.groups[size_t(k)] = list;
            turnGrid->addWidget(list, i, 2 + k);
            // Picking a group here takes it off continuous running, and the continuous boxes do
            // the reverse, so an edit leaves the group in only one of the two. Group 0, the empty
            // row, has no flag to clear.
            connect(list, &QComboBox::currentIndexChanged, this, [this, i, k, list] {
                const int group = groupAt(list);
                change([i, k, group](Order& o) {
                    o.entries[size_t(i)].groups[size_t(k)] = group;
                    if (group)
                        o.continuous[size_t(group - 1)] = false;
                });
            });
        }
    }

    auto* running = new QGroupBox(QStringLiteral("持续运行"), this);
    running->setObjectName(QStringLiteral("1538"));
    auto* runningLayout = new QVBoxLayout(running);
    master_ = new QCheckBox(QStringLiteral("持续运行总开关"), running);
    master_->setObjectName(QStringLiteral("1539"));
    colourMode_ = makeList(cutAndFade, 1595, running);
    colourSpeed_ = makeList(speedNames(), 1543, running);
    colourSpeedLabel_ = new QLabel(QStringLiteral("渐变速度:"), running);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(master_);
    colourRow->addSpacing(16);
    colourRow->addWidget(new QLabel(QStringLiteral("颜色切换模式:"), running));
    colourRow->addWidget(colourMode_);
    colourRow->addWidget(colourSpeedLabel_);
    colourRow->addWidget(colourSpeed_);
    colourRow->addStretch(1);
    runningLayout->addLayout(colourRow);
    continuousGrid_ = new QGridLayout;
    runningLayout->addLayout(continuousGrid_);
    for (int g = 1; g <= sound_order::kGroups; ++g) {
        auto* box = new QCheckBox(running);
        box->setObjectName(QString::number(21100 + g));
        box->hide();
        continuous_[size_t(g - 1)] = box;
        // Ticking group g empties the entry slots that name it: with g = 4, slots holding 4 and 7
        // become 0 and 7. Unticking only clears the flag; slots emptied earlier are not filled
        // again.
        connect(box, &QCheckBox::toggled, this, [this, g](bool on) {
            change([g, on](Order& o) {
                o.continuous[size_t(g - 1)] = on;
                if (!on)
                    return;
                for (auto& entry : o.entries)
                    std::replace(entry.groups.begin(), entry.groups.end(), g, 0);
            });
        });
    }
    connect(master_, &QCheckBox::toggled, this, [this](bool on) { change([on](Order& o) { o.continuousMaster = on; }); });

    // followMode() captures the speed list and its label by pointer, so both must exist by now.
    // Connected ahead of the edits below, it runs before them when a mode changes.
    followMode(blackoutMode_, blackoutSpeed_);
    followMode(lightingMode_, lightingSpeed_);
    followMode(colourMode_, colourSpeed_);
    connect(blackoutSpeed_, &QComboBox::currentIndexChanged, this,
            [this] { change([s = chosenSpeed(blackoutSpeed_)](Order& o) { o.blackoutSpeed = s; }); });
    connect(lightingSpeed_, &QComboBox::currentIndexChanged, this,
            [this] { change([s = chosenSpeed(lightingSpeed_)](Order& o) { o.lightingSpeed = s; }); });
    connect(colourSpeed_, &QComboBox::currentIndexChanged, this,
            [this] { change([s = chosenSpeed(colourSpeed_)](Order& o) { o.colourSpeed = s; }); });
    // A mode edit carries the speed as well. While the mode is not fade, showOrder() leaves the
    // hidden speed list as it was, so the record may hold a different speed; sending both makes
    // the record agree with the list that appears once fade is chosen.
    connect(blackoutMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        change([m = index + 1, s = chosenSpeed(blackoutSpeed_)](Order& o) {
            o.blackoutMode = m;
            o.blackoutSpeed = s;
        });
    });
    connect(lightingMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        change([m = index + 1, s = chosenSpeed(lightingSpeed_)](Order& o) {
            o.lightingMode = m;
            o.lightingSpeed = s;
        });
    });
    connect(colourMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        change([m = index + 1, s = chosenSpeed(colourSpeed_)](Order& o) {
            o.colourMode = m;
            o.colourSpeed = s;
        });
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addWidget(turns);
    layout->addWidget(running);

    // Initial state: first entries chosen, speed lists hidden, every list on "空".
    for (QComboBox* list : {blackoutMode_, lightingMode_, colourMode_, blackoutSpeed_, lightingSpeed_, colourSpeed_})
        choose(list, 1);
    // Hidden by hand, because choose() blocks the signal that followMode() listens to.
    for (auto [speed, label] : {std::pair{blackoutSpeed_, blackoutSpeedLabel_}, std::pair{lightingSpeed_, lightingSpeedLabel_},
                                std::pair{colourSpeed_, colourSpeedLabel_}}) {
        speed->hide();
        label->hide();
    }
    buildGroups();

    // Handlers are added once the lists are filled, because receive() ends in showOrder(), which
    // needs the controls and the group tables.
    context.dispatcher.addHandler(ReceiveRoute::SoundOrder, this, [this](const QByteArray& f) { receive(f); });
    context.dispatcher.addDamagedHandler(ReceiveRoute::SoundOrder, this, [this](const QByteArray&) { record_.damaged(); });
    // Only the loss of the link is passed on; a new connection does not start a read here.
    connect(&context.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected)
            record_.linkLost();
    });
    wheel_policy::applyTo(this);
}

CDlgSoundControlOrderSetting::~CDlgSoundControlOrderSetting() = default;

// Fills enabledGroups_ in ascending order and derives both the list rows and the box places from
// it. With only groups 2 and 5 enabled, the rows are empty, 2, 5, so row 2 means group 5, whose
// box takes place 1. Rows and table must be rebuilt together, or groupAt() would return the wrong
// group.
void CDlgSoundControlOrderSetting::buildGroups()
{
    enabledGroups_.clear();
    QStringList names{QStringLiteral("空")};
    for (int g = 1; g <= sound_order::kGroups; ++g) {
        const GroupRecord& group = context_.model.groups()[size_t(g - 1)];
        if (!group.enabled)
            continue;
        enabledGroups_.push_back(g);
        names << (group.name.isEmpty() ? QStringLiteral("组%1").arg(g) : group.name);
    }
    for (EntryControls& entry : entries_) {
        for (QComboBox* list : entry.groups) {
            // clear() and addItems() move the current index, which would otherwise reach change()
            // as if the user had picked a group.
            const QSignalBlocker block(list);
            list->clear();
            list->addItems(names);
            list->setCurrentIndex(0);
        }
    }
    // Boxes of enabled groups take the first places, in group order.
    int place = 0;
    for (int g = 1; g <= sound_order::kGroups; ++g) {
        QCheckBox* box = continuous_[size_t(g - 1)];
        const bool enabled = std::find(enabledGroups_.begin(), enabledGroups_.end(), g) != enabledGroups_.end();
        // Taken out before it is placed again, so that a repeated run does not leave the box in
        // its old cell too.
        continuousGrid_->removeWidget(box);
        places_[size_t(g - 1)] = enabled ? place : -1;
        box->setVisible(enabled);
        if (!enabled)
            continue;
        // names starts with the empty row and place counts the enabled groups in the same order,
        // so this group's name is one further on.
        box->setText(names[int(place) + 1]);
        // Five boxes to a row: place 7 lands in row 1, column 2.
        continuousGrid_->addWidget(box, place / kPlacesPerRow, place % kPlacesPerRow);
        ++place;
    }
}

int CDlgSoundControlOrderSetting::continuousPlace(int group) const
{
    return group >= 1 && group <= sound_order::kGroups ? places_[size_t(group - 1)] : -1;
}

// The empty row, an unselected list and an index past the table give 0, which an entry stores as
// no group.
int CDlgSoundControlOrderSetting::groupAt(QComboBox* list) const
{
    const int index = list->currentIndex();
    return index >= 1 && index <= int(enabledGroups_.size()) ? enabledGroups_[size_t(index - 1)] : 0;
}

// The reverse of choose(): row 0 is speed 1, and a list with nothing selected gives 0.
int CDlgSoundControlOrderSetting::chosenSpeed(QComboBox* speed) const
{
    return speed->currentIndex() + 1;
}

// The label is found by comparing the speed list with the members; a list that is neither the
// blackout nor the lighting one gets the colour label. This keeps the speed list in step with the
// mode even when change() has no record to redraw from.
void CDlgSoundControlOrderSetting::followMode(QComboBox* mode, QComboBox* speed)
{
    QLabel* label = speed == blackoutSpeed_ ? blackoutSpeedLabel_ : speed == lightingSpeed_ ? lightingSpeedLabel_ : colourSpeedLabel_;
    connect(mode, &QComboBox::currentIndexChanged, this, [mode, speed, label] {
        const bool fade = mode->currentIndex() + 1 == sound_order::kFade;
        speed->setVisible(fade);
        label->setVisible(fade);
    });
}

void CDlgSoundControlOrderSetting::start()
{
    record_.showOnly(key_);
}

// Applies delta first and then clears the groups not offered, so one pass covers both the new edit
// and what was read before. With groups 2 and 5 offered, slots holding 3 and 5 become 0 and 5, and
// the continuous flag of 3 goes off. This happens on each edit, even one that only sets a speed.
void CDlgSoundControlOrderSetting::change(std::function<void(Order&)> delta)
{
    // Groups the editor does not offer are not written back.
    std::vector<int> offered = enabledGroups_;
    // The edit owns its copies of delta and offered, so it stays valid after this call returns,
    // however long record_ keeps it.
    record_.edit(key_, [delta = std::move(delta), offered](Order& o) {
        delta(o);
        auto isOffered = [&offered](int g) { return std::find(offered.begin(), offered.end(), g) != offered.end(); };
        for (auto& entry : o.entries)
            for (int& g : entry.groups)
                if (!isOffered(g))
                    g = 0;
        for (int g = 1; g <= sound_order::kGroups; ++g)
            if (!isOffered(g))
                o.continuous[size_t(g - 1)] = false;
    });
    // Redrawn at once because an edit can alter other controls, such as the tick of a group just
    // put in an entry. Without a record the controls stay as the user set them.
    if (const Order* order = record_.record(key_))
        showOrder(*order);
}

void CDlgSoundControlOrderSetting::receive(const QByteArray& frame)
{
    using Rule = RecordRule<Key, Order>;
    const Order parsed = sound_order::parse(frame);
    const Key carried{sound_order::programOf(frame), sound_order::sliceOf(frame)};
    // A write echo is matched by the program and slice in its own frame. A read answer is handed
    // over without a key, which leaves it to record_ to say which key it belongs to.
    const std::optional<Key> taken = sound_order::isWriteEcho(frame) ? record_.receive(carried, parsed, Rule::Answer::WriteEcho)
                                                                     : record_.receive(std::nullopt, parsed, Rule::Answer::Read);
    // An empty result also differs from key_, so the record is dereferenced only after record_ has
    // taken a frame for this slice.
    if (taken != key_)
        return;
    showOrder(*record_.record(key_));
}

// Draws the record without changing it: a group that is not enabled shows as the empty row or an
// unticked box, while the record keeps it until the next edit.
void CDlgSoundControlOrderSetting::showOrder(const Order& order)
{
    for (int i = 0; i < sound_order::kEntries; ++i) {
        const EntryControls& entry = entries_[size_t(i)];
        const sound_order::Entry& value = order.entries[size_t(i)];
        {
            const QSignalBlocker block(entry.enabled);
            entry.enabled->setChecked(value.enabled);
        }
        for (int k = 0; k < sound_order::kGroupsPerEntry; ++k) {
            QComboBox* list = entry.groups[size_t(k)];
            const auto at = std::find(enabledGroups_.begin(), enabledGroups_.end(), value.groups[size_t(k)]);
            const QSignalBlocker block(list);
            list->setCurrentIndex(at == enabledGroups_.end() ? 0 : int(at - enabledGroups_.begin()) + 1);
        }
    }
    // Visibility is set here because choose() silences the mode list and followMode() does not
    // run. A speed is shown only for fade; otherwise the list keeps its last row. A mode or speed
    // outside the list leaves it unselected.
    auto showMode = [](QComboBox* mode, QComboBox* speed, QLabel* label, int modeValue, int speedValue) {
        choose(mode, modeValue);
        const bool fade = modeValue == sound_order::kFade;
        speed->setVisible(fade);
        label->setVisible(fade);
        if (fade)
            choose(speed, speedValue);
    };
    showMode(blackoutMode_, blackoutSpeed_, blackoutSpeedLabel_, order.blackoutMode, order.blackoutSpeed);
    showMode(lightingMode_, lightingSpeed_, lightingSpeedLabel_, order.lightingMode, order.lightingSpeed);
    showMode(colourMode_, colourSpeed_, colourSpeedLabel_, order.colourMode, order.colourSpeed);
    for (int g = 1; g <= sound_order::kGroups; ++g) {
        QCheckBox* box = continuous_[size_t(g - 1)];
        const QSignalBlocker block(box);
        box->setChecked(places_[size_t(g - 1)] >= 0 && order.continuous[size_t(g - 1)]);
    }
    const QSignalBlocker block(master_);
    master_->setChecked(order.continuousMaster);
}

// The read goes out before exec() because exec() returns only when the dialog closes; the answer
// is handled by the event loop inside it. The editor lives on the stack and ends with this call.
void openSoundOrderEditor(PageContext& context, int program, int slice, QWidget* parent)
{
    CDlgSoundControlOrderSetting editor(context, program, slice, parent);
    editor.start();
    editor.exec();
}
