/*
 * Builds the form for the fixture's header values and moves them between the controls and a
 * FixtureDefinition. loadFromRecord() fills the controls, storeInto() reads them back into a
 * record of the caller's choice, and edits stay in the controls until then. List choices are
 * numbered from 1 in the record, with 0 for none. The channel count is the one value announced
 * right away, through channelCountChosen, and the beam count enables or disables the rows of the
 * three beams.
 */
#include "tessary/app/dlg_light_configuration.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "common/gbk_text.h"
#include "controls/focused_wheel_only.h"
#include "controls/my_numeric_edit.h"
#include "controls/spin_buttons.h"
#include "tessary/app/speed_box.h"
#include "tessary/app/storable_text_guard.h"
#include "tessary/rules/channel_rules.h"
#include "tessary/rules/header_text_formats.h"

namespace hf = header_text_formats;

namespace {

// Lets the numericValidated handler tell the channel count box from others by its id.
constexpr int kChannelCountId = 1013;
const QString kWholeNumberPattern = QStringLiteral(R"(\d+)");
// Describes an optional sign, digits and an optional fraction with digits on both sides of the
// point: 1, 1.25 and +2.50 fit.
const QString kVersionPattern = QStringLiteral(R"([+-]?\d+(\.\d+)?)");

QString controlName(int id)
{
    return QStringLiteral("c%1").arg(id);
}

// A list value 1..count shows as position value - 1; anything else as no choice.
void showListValue(QComboBox* list, int value)
{
    list->setCurrentIndex(value >= 1 && value <= list->count() ? value - 1 : -1);
}

// Position 0 gives 1, and no choice (-1) gives 0. A value the list cannot show therefore comes
// back as 0: 7 in a list of four is shown as no choice and stored as 0.
int listValue(const QComboBox* list)
{
    return list->currentIndex() + 1;
}

}  // namespace

CDlgLightConfiguration::CDlgLightConfiguration(FixtureDefinition* record, TessaryPrompts& prompts, QWidget* parent)
    : CDlgBase(parent, Placement::Embedded), record_(record)
{
    auto* group = new QGroupBox(QStringLiteral("灯具配置"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(2, 24);

    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, group);
        l->setBuddy(buddy);
        return l;
    };
    // Puts a label and a control in one half of a row: half 0 takes columns 0 and 1, half 1 takes
    // columns 3 and 4, and column 2 is the gap. A cluster passes its edit box as focusTarget, so
    // the label's buddy is the box rather than the container.
    auto place = [&](int row, int half, const QString& text, QWidget* control, QWidget* focusTarget = nullptr) {
        QLabel* l = label(text, focusTarget ? focusTarget : control);
        grid->addWidget(l, row, half * 3, Qt::AlignRight);
        grid->addWidget(control, row, half * 3 + 1);
        return l;
    };

    model_ = new QLineEdit(group);
    model_->setObjectName(controlName(1015));
    guardStorableText(model_, fixture_text_rules::TextPlace::HeaderText, prompts);
    place(0, 0, QStringLiteral("灯具型号："), model_);

    version_ = new CMyNumericEdit(QStringLiteral("0.00"), 0, 100, group);
    version_->setObjectName(controlName(1031));
    version_->setControlId(1031);
    version_->settings.valuePattern = kVersionPattern;
    {
        auto* cluster = new QWidget(group);
        auto* row = new QHBoxLayout(cluster);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto* whole = new SpinButtons(cluster);
        whole->setObjectName(controlName(1032));
        whole->setToolTip(QStringLiteral("整数部分"));
        auto* hundredths = new SpinButtons(cluster);
        hundredths->setObjectName(controlName(1033));
        hundredths->setToolTip(QStringLiteral("小数部分"));
        row->addWidget(version_);
        row->addWidget(whole);
        row->addWidget(hundredths);
        // The connections below capture this by value, because the local variable is gone when the
        // signals arrive.
        auto stepVersion = [this](int wholeDelta, int hundredthsDelta) {
            version_->setText(hf::stepVersion(version_->text(), wholeDelta, hundredthsDelta));
        };
        connect(whole, &SpinButtons::stepped, this, [stepVersion](int d) { stepVersion(d, 0); });
        connect(hundredths, &SpinButtons::stepped, this, [stepVersion](int d) { stepVersion(0, d); });
        // Arrow keys step hundredths, page keys whole versions.
        connect(version_, &CMyNumericEdit::stepRequested, this, [stepVersion](int d) {
            // Beyond one, only the sign counts: a step of 10 moves one whole version, as does a
            // step of 2.
            if (d == 1 || d == -1)
                stepVersion(0, d);
            else
                stepVersion(d > 0 ? 1 : -1, 0);
        });
        place(0, 1, QStringLiteral("版本号："), cluster, version_);
    }

    manufacturer_ = new QLineEdit(group);
    manufacturer_->setObjectName(controlName(1025));
    guardStorableText(manufacturer_, fixture_text_rules::TextPlace::HeaderText, prompts);
    place(1, 0, QStringLiteral("制造商："), manufacturer_);

    // The order of the items defines the stored numbers 1 to 4, so inserting or moving one changes
    // the meaning of stored values.
    lampType_ = list(1029, {QStringLiteral("摇头灯"), QStringLiteral("激光灯"), QStringLiteral("蝴蝶灯/魔球"), QStringLiteral("PAR灯")});
    place(1, 1, QStringLiteral("灯具类型："), lampType_);

    channelCount_ = numberBox(kChannelCountId, 1, channel_rules::kMaxChannels);
    place(2, 0, QStringLiteral("通道数量："), withSpin(channelCount_, 1010), channelCount_);
    connect(channelCount_, &CMyNumericEdit::numericValidated, this, [this](int id) {
        if (id == kChannelCountId)
            reportChannelCount();
    });

    speedStyle_ = list(1023, {QStringLiteral("通道"), QStringLiteral("数据")});
    place(2, 1, QStringLiteral("速度控制方式："), speedStyle_);

    // Takes the box pointer by reference so that it can fill the member, panSpeed_ or tiltSpeed_,
    // that the caller also hands to place(). The two spin buttons act on that box directly, one by
    // seconds and one by hundredths.
    auto speedCluster = [&](CMyEdit*& box, int boxId, int secondsId, int hundredthsId) {
        box = new CMyEdit(group);
        box->setObjectName(controlName(boxId));
        auto* cluster = new QWidget(group);
        auto* row = new QHBoxLayout(cluster);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto* seconds = new SpinButtons(cluster);
        seconds->setObjectName(controlName(secondsId));
        seconds->setToolTip(QStringLiteral("秒"));
        auto* hundredths = new SpinButtons(cluster);
        hundredths->setObjectName(controlName(hundredthsId));
        hundredths->setToolTip(QStringLiteral("百分之一秒"));
        row->addWidget(box);
        row->addWidget(seconds);
        row->addWidget(hundredths);
        CMyEdit* target = box;
        connect(seconds, &SpinButtons::stepped, target, &CMyEdit::stepSeconds);
        connect(hundredths, &SpinButtons::stepped, target, &CMyEdit::stepHundredths);
        return cluster;
    };

    panAngle_ = numberBox(1006, 1, 720);
    place(3, 0, QStringLiteral("水平角度："), withSpin(panAngle_, 1011), panAngle_);
    // A statement of its own, because panSpeed_ is set inside the call and the arguments of
    // place() have no fixed evaluation order.
    QWidget* panSpeed = speedCluster(panSpeed_, 1016, 1017, 1024);
    place(3, 1, QStringLiteral("水平速度："), panSpeed, panSpeed_);

    tiltAngle_ = numberBox(1009, 1, 360);
    place(4, 0, QStringLiteral("垂直角度："), withSpin(tiltAngle_, 1014), tiltAngle_);
    QWidget* tiltSpeed = speedCluster(tiltSpeed_, 1018, 1019, 1028);
    place(4, 1, QStringLiteral("垂直速度："), tiltSpeed, tiltSpeed_);

    beamCount_ = list(1005, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    place(5, 0, QStringLiteral("光束数量："), beamCount_);
    // currentIndexChanged also fires for changes made in code. Nothing may change this list before
    // the loop below has filled beamRow_ and beamAngle_, which enableBeamRows() uses.
    connect(beamCount_, &QComboBox::currentIndexChanged, this, &CDlgLightConfiguration::enableBeamRows);

    const int angleIds[3][2] = {{1007, 1012}, {1020, 1021}, {1026, 1027}};
    const int typeIds[3] = {1008, 1022, 1030};
    // Beams 0 to 2 go to grid rows 6 to 8; row 9 stays empty and takes the spare height.
    for (int b = 0; b < 3; ++b) {
        beamAngle_[b] = numberBox(angleIds[b][0], 0, 360);
        QWidget* angle = withSpin(beamAngle_[b], angleIds[b][1]);
        beamType_[b] = list(typeIds[b], {QStringLiteral("点状"), QStringLiteral("染色")});
        QLabel* angleLabel = place(6 + b, 0, QStringLiteral("光束%1角度：").arg(b + 1), angle, beamAngle_[b]);
        QLabel* typeLabel = place(6 + b, 1, QStringLiteral("光束%1类型：").arg(b + 1), beamType_[b]);
        beamRow_[b][0] = angle;
        beamRow_[b][1] = beamType_[b];
        Q_UNUSED(angleLabel);
        Q_UNUSED(typeLabel);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(9, 1);

    // Focus runs left to right and then down, through the edit boxes and lists; each call
    // continues from the widget that ended the one before.
    setTabOrder(model_, version_);
    setTabOrder(version_, manufacturer_);
    setTabOrder(manufacturer_, lampType_);
    setTabOrder(lampType_, channelCount_);
    setTabOrder(channelCount_, speedStyle_);
    setTabOrder(speedStyle_, panAngle_);
    setTabOrder(panAngle_, panSpeed_);
    setTabOrder(panSpeed_, tiltAngle_);
    setTabOrder(tiltAngle_, tiltSpeed_);
    setTabOrder(tiltSpeed_, beamCount_);
    QWidget* previous = beamCount_;
    for (int b = 0; b < 3; ++b) {
        setTabOrder(previous, beamAngle_[b]);
        setTabOrder(beamAngle_[b], beamType_[b]);
        previous = beamType_[b];
    }

    loadFromRecord();
}

// Makes a box for whole numbers within the given limits. Its parent here is temporary: the layout
// in withSpin() moves it into the cluster.
CMyNumericEdit* CDlgLightConfiguration::numberBox(int id, float minimum, float maximum)
{
    auto* box = new CMyNumericEdit(QStringLiteral("0"), minimum, maximum, this);
    box->setObjectName(controlName(id));
    box->setControlId(id);
    box->settings.valuePattern = kWholeNumberPattern;
    box->settings.decimalMode = numeric_edit_rules::WholeNumbers;
    box->settings.patternMessage = QStringLiteral("请输入整数。");
    return box;
}

QWidget* CDlgLightConfiguration::withSpin(CMyNumericEdit* box, int spinId)
{
    auto* cluster = new QWidget(this);
    auto* row = new QHBoxLayout(cluster);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* spin = new SpinButtons(cluster);
    spin->setObjectName(controlName(spinId));
    row->addWidget(box);
    row->addWidget(spin);
    // The limits are read at each step and the result is kept within them: a pan angle of 720
    // stays 720 on a step up, and 1 stays 1 on a step down.
    auto step = [this, box](int delta) {
        const int minimum = static_cast<int>(box->settings.minimum);
        const int maximum = static_cast<int>(box->settings.maximum);
        const int value = std::clamp(hf::atoiText(box->text()) + delta, minimum, maximum);
        box->setText(QString::number(value));
        if (box == channelCount_)
            reportChannelCount();
    };
    connect(spin, &SpinButtons::stepped, this, step);
    connect(box, &CMyNumericEdit::stepRequested, this, step);
    return cluster;
}

QComboBox* CDlgLightConfiguration::list(int id, const QStringList& items)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(controlName(id));
    combo->addItems(items);
    // Undoes the selection of the first item that addItems() makes in an empty list, so a new list
    // starts with no choice.
    combo->setCurrentIndex(-1);
    acceptWheelOnlyWhenFocused(combo);
    return combo;
}

void CDlgLightConfiguration::enableBeamRows()
{
    // No choice counts as 0 and disables the three rows; 2 enables beams 1 and 2. Disabled
    // controls keep their values, and storeInto() still stores them.
    const int count = listValue(beamCount_);
    for (int b = 0; b < 3; ++b) {
        beamRow_[b][0]->setEnabled(count >= b + 1);
        beamAngle_[b]->setEnabled(count >= b + 1);
        beamRow_[b][1]->setEnabled(count >= b + 1);
    }
}

void CDlgLightConfiguration::reportChannelCount()
{
    // Only a count the box accepts reaches the channel page.
    const numeric_edit_rules::Validation v = numeric_edit_rules::validate(channelCount_->text(), channelCount_->settings);
    if (v.valid())
        emit channelCountChosen(static_cast<int>(v.value));
}

void CDlgLightConfiguration::loadFromRecord()
{
    // The record keeps model and version in one text, which is split here and joined again in
    // storeInto().
    const hf::TypeTextParts parts = hf::splitTypeText(gbk::decode(record_->typeText));
    model_->setText(parts.model);
    version_->setText(parts.version);
    manufacturer_->setText(gbk::decode(record_->manufacturer));
    showListValue(lampType_, record_->lampType);
    showListValue(speedStyle_, record_->speedControlStyle);
    showListValue(beamCount_, record_->beamCount);
    channelCount_->setText(QString::number(record_->channelCount));
    panAngle_->setText(QString::number(record_->panAngle));
    tiltAngle_->setText(QString::number(record_->tiltAngle));
    panSpeed_->setText(hf::speedText(record_->panSpeed));
    tiltSpeed_->setText(hf::speedText(record_->tiltSpeed));
    const int angles[3] = {record_->beam1Angle, record_->beam2Angle, record_->beam3Angle};
    const int types[3] = {record_->beam1Type, record_->beam2Type, record_->beam3Type};
    for (int b = 0; b < 3; ++b) {
        beamAngle_[b]->setText(QString::number(angles[b]));
        showListValue(beamType_[b], types[b]);
    }
    // Called directly because currentIndexChanged stays silent when the beam count is the same as
    // before, as on a first load with no choice.
    enableBeamRows();
}

void CDlgLightConfiguration::storeToRecord()
{
    storeInto(*record_);
}

// Does no checking of its own: the texts are converted as they stand, and collectRecord() in
// CDlgLight tests the channel count's range. Channel definitions in the record are left as they
// are, so this also works on a copy.
void CDlgLightConfiguration::storeInto(FixtureDefinition& record) const
{
    record.typeText = gbk::encode(hf::joinTypeText(model_->text(), version_->text()));
    record.manufacturer = gbk::encode(manufacturer_->text());
    record.lampType = listValue(lampType_);
    record.speedControlStyle = listValue(speedStyle_);
    record.beamCount = listValue(beamCount_);
    record.channelCount = hf::atoiText(channelCount_->text());
    record.panAngle = hf::atoiText(panAngle_->text());
    record.tiltAngle = hf::atoiText(tiltAngle_->text());
    record.panSpeed = hf::speedValue(panSpeed_->text());
    record.tiltSpeed = hf::speedValue(tiltSpeed_->text());
    record.beam1Angle = hf::atoiText(beamAngle_[0]->text());
    record.beam1Type = listValue(beamType_[0]);
    record.beam2Angle = hf::atoiText(beamAngle_[1]->text());
    record.beam2Type = listValue(beamType_[1]);
    record.beam3Angle = hf::atoiText(beamAngle_[2]->text());
    record.beam3Type = listValue(beamType_[2]);
}
