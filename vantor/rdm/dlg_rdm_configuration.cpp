/*
 * Shows and changes the settings of one RDM fixture at a time. prepare() switches to a fixture: it
 * clears the old values, asks for the device information and turns the fixture's status on. The
 * right half is read when it is unfolded. Answers arrive in answered(), pass the record rule under
 * their UID and parameter code, and fill the controls while filling_ holds back writes.
 * Orientation, motor and channel choices go out through writeOne() and the rule, while status,
 * start address and factory reset are sent directly.
 */
#include "vantor/rdm/dlg_rdm_configuration.h"

#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/page/user_prompts.h"
#include "vantor/rdm/rdm_texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSendDelayMs = 100;

// A combo box selects its first item when items are added, so the index is put back to -1: blank
// stands for a value not known yet.
QComboBox* combo(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

QLineEdit* readOnlyBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

// UID and code together keep requests to different fixtures, or for different parameters, under
// separate keys.
QByteArray supersede(const RdmUid& uid, std::uint8_t code)
{
    return QStringLiteral("rdm/%1/%2").arg(uidText(uid)).arg(code).toLatin1();
}

}  // namespace

// Records are keyed by UID and parameter code, so answers of two fixtures are kept apart even for
// the same parameter.
CDlgRdmConfiguration::CDlgRdmConfiguration(PageContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      rule_(context.sender, context.scheduler,
            Rule::Frames{
                [this](const Key& k) {
                    return rdm::request(context_.link.modelCode(), RdmParameter(k.second), RdmAccess::Read, k.first);
                },
                [this](const Key& k, const QByteArray& r) {
                    // A setting written through the rule is one byte long; an empty record is
                    // written as 0.
                    return rdm::request(context_.link.modelCode(), RdmParameter(k.second), RdmAccess::Write, k.first,
                                        r.isEmpty() ? 0 : std::uint8_t(r.at(0)));
                },
                [](const Key& k) { return supersede(k.first, k.second); }, kSendDelayMs, kSendDelayMs, 1})
{
    setWindowTitle(QStringLiteral("RDM配置"));

    left_ = new QGroupBox(QStringLiteral("终端设备参数表"), this);
    auto* leftForm = new QFormLayout;
    uidText_ = new QLabel(left_);
    modelText_ = new QLabel(left_);
    leftForm->addRow(QStringLiteral("UID:"), uidText_);
    leftForm->addRow(QStringLiteral("设备型号:"), modelText_);
    const char* const infoLabels[] = {"RDM协议版本号:", "设备模型ID:", "产品分类:", "软件版本ID:", "设备通道数:", "DMX512特性:"};
    // The index of a box is its row in showInformation(), so labels and texts must stay in the
    // same order. Boxes 6 and 7 are made further down, which puts the start address between them
    // and these six.
    for (int i = 0; i < 6; ++i) {
        info_[i] = readOnlyBox(left_);
        leftForm->addRow(QString::fromUtf8(infoLabels[i]), info_[i]);
    }
    address_ = readOnlyBox(left_);
    edit_ = new QPushButton(rdm_texts::edit(), left_);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(address_, 1);
    addressRow->addWidget(edit_);
    leftForm->addRow(QStringLiteral("DMX512起始地址:"), addressRow);
    info_[6] = readOnlyBox(left_);
    info_[7] = readOnlyBox(left_);
    leftForm->addRow(QStringLiteral("从设备数量:"), info_[6]);
    leftForm->addRow(QStringLiteral("传感器数量:"), info_[7]);
    status_ = combo({QStringLiteral("关"), QStringLiteral("开")}, left_);
    // Set before the signal is connected, so it sends nothing to a fixture.
    status_->setCurrentIndex(1);
    leftForm->addRow(QStringLiteral("设备状态:"), status_);
    refresh_ = new QPushButton(QStringLiteral("刷新"), left_);
    expand_ = new QPushButton(rdm_texts::expand(), left_);
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(refresh_);
    leftButtons->addStretch(1);
    leftButtons->addWidget(expand_);
    auto* leftLayout = new QVBoxLayout(left_);
    leftLayout->addLayout(leftForm);
    leftLayout->addLayout(leftButtons);

    right_ = new QGroupBox(QStringLiteral("灯具参数设置"), this);
    auto* rightForm = new QFormLayout;
    workMode_ = combo({QStringLiteral("快速自走模式"), QStringLiteral("声控模式"), QStringLiteral("单机模式"),
                       QStringLiteral("从机模式"), QStringLiteral("慢速自走模式")},
                      right_);
    workMode_->setEnabled(false);
    workMode_->setToolTip(QStringLiteral("灯具不提供此项设置。"));
    orientation_ = combo({QStringLiteral("正向显示"), QStringLiteral("反向显示")}, right_);
    resetForm_ = combo({QStringLiteral("冷复位"), QStringLiteral("复位")}, right_);
    resetForm_->setEnabled(false);
    resetForm_->setToolTip(QStringLiteral("灯具不提供此项设置。"));
    factoryReset_ = new QPushButton(QStringLiteral("恢复出厂设置"), right_);
    rightForm->addRow(QStringLiteral("工作模式:"), workMode_);
    rightForm->addRow(QStringLiteral("正反显示:"), orientation_);
    rightForm->addRow(QStringLiteral("复位形式:"), resetForm_);
    rightForm->addRow(QStringLiteral("工厂默认值:"), factoryReset_);
    auto* motor = new QGroupBox(QStringLiteral("电动模式"), right_);
    auto* motorForm = new QFormLayout(motor);
    panDirection_ = combo({QStringLiteral("正转"), QStringLiteral("反转")}, motor);
    panRange_ = combo({QStringLiteral("540°"), QStringLiteral("360°"), QStringLiteral("180°")}, motor);
    tiltDirection_ = combo({QStringLiteral("正转"), QStringLiteral("反转")}, motor);
    tiltRange_ = combo({QStringLiteral("270°"), QStringLiteral("180°"), QStringLiteral("90°")}, motor);
    auto* panRow = new QHBoxLayout;
    panRow->addWidget(panDirection_);
    panRow->addWidget(panRange_);
    auto* tiltRow = new QHBoxLayout;
    tiltRow->addWidget(tiltDirection_);
    tiltRow->addWidget(tiltRange_);
    motorForm->addRow(QStringLiteral("X轴:"), panRow);
    motorForm->addRow(QStringLiteral("Y轴:"), tiltRow);
    // The list starts at 1, so a mode is its index plus 1, both when written and when shown.
    QStringList modes;
    for (int m = 1; m <= rdm::kMostChannelModes; ++m)
        modes << QString::number(m);
    channelMode_ = combo(modes, right_);
    rightRefresh_ = new QPushButton(QStringLiteral("刷新"), right_);
    auto* rightLayout = new QVBoxLayout(right_);
    rightLayout->addLayout(rightForm);
    rightLayout->addWidget(motor);
    auto* channelForm = new QFormLayout;
    channelForm->addRow(QStringLiteral("通道模式:"), channelMode_);
    rightLayout->addLayout(channelForm);
    rightLayout->addStretch(1);
    rightLayout->addWidget(rightRefresh_, 0, Qt::AlignRight);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left_, 0, Qt::AlignTop);
    layout->addWidget(right_, 0, Qt::AlignTop);
    // Makes the window follow its layout, so that it shrinks again when the right half is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setAnswerControlsWaiting();

    connect(edit_, &QPushButton::clicked, this, &CDlgRdmConfiguration::editOrWriteAddress);
    connect(refresh_, &QPushButton::clicked, this, [this] { rule_.reload(key(RdmParameter::DeviceInformation)); });
    connect(rightRefresh_, &QPushButton::clicked, this, &CDlgRdmConfiguration::readAdvanced);
    connect(expand_, &QPushButton::clicked, this, [this] { setExpanded(!expanded()); });
    // currentIndexChanged also fires when code sets the index. The status box is therefore set
    // under a signal blocker, and the handlers of the other boxes test filling_.
    connect(status_, &QComboBox::currentIndexChanged, this, &CDlgRdmConfiguration::statusChosen);
    connect(factoryReset_, &QPushButton::clicked, this, &CDlgRdmConfiguration::factoryReset);
    connect(orientation_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            writeOne(RdmParameter::Orientation, index + 1);  // as the fixture's answer counts it
    });
    connect(channelMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 is the blank state; without the test it would be written as mode 0.
        if (!filling_ && index >= 0)
            writeOne(RdmParameter::ChannelMode, index + 1);
    });
    // The four boxes make up one byte, so they share a handler that reads them all.
    for (QComboBox* box : {panDirection_, panRange_, tiltDirection_, tiltRange_})
        connect(box, &QComboBox::currentIndexChanged, this, &CDlgRdmConfiguration::motorChosen);

    context_.dispatcher.addHandler(ReceiveRoute::RdmReply, this, [this](const QByteArray& f) { answered(f); });
    // Without RDM mode the dialog has nothing to talk to, so the rule is told first and the dialog
    // then closes.
    connect(&context_.link, &LinkStatus::rdmModeChanged, this, [this](bool on) {
        if (!on) {
            rule_.linkLost();
            reject();
        }
    });
    // Starts folded, which also sets the button's text and asks for no advanced settings yet.
    setExpanded(false);
}

CDlgRdmConfiguration::~CDlgRdmConfiguration() = default;

// Puts the boxes whose values come from the fixture back to blank and disabled. Each is enabled
// again when its own answer arrives, so nobody can change a setting before its answer is in.
void CDlgRdmConfiguration::setAnswerControlsWaiting()
{
    for (QComboBox* box : {orientation_, panDirection_, panRange_, tiltDirection_, tiltRange_, channelMode_}) {
        box->setEnabled(false);
        box->setToolTip(rdm_texts::waitsForAnswer());
        // Keeps the clearing from reaching the change handlers; it ends with each pass of the
        // loop.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(-1);
    }
}

// isVisible() would be false while the dialog itself is closed. isHidden() tells the state of this
// half alone, which prepare() needs before the dialog opens.
bool CDlgRdmConfiguration::expanded() const
{
    return !right_->isHidden();
}

// Each unfolding reads the settings anew, as they are not asked for while the half is folded.
void CDlgRdmConfiguration::setExpanded(bool on)
{
    right_->setHidden(!on);
    expand_->setText(on ? rdm_texts::shrink() : rdm_texts::expand());
    adjustSize();
    if (on)
        readAdvanced();
}

void CDlgRdmConfiguration::readAdvanced()
{
    for (RdmParameter code : {RdmParameter::Orientation, RdmParameter::MotorMode, RdmParameter::ChannelMode})
        rule_.reload(key(code));
}

// The order matters: the old fixture's records and texts go first, then the new one is asked, so
// that no old value stands under the new UID.
void CDlgRdmConfiguration::prepare(const RdmUid& uid, const QString& model)
{
    rule_.hideAll();
    uid_ = uid;
    uidText_->setText(uidText(uid));
    modelText_->setText(model);
    for (QLineEdit* box : info_)
        box->clear();
    // Also ends an address edit left open for the fixture before, so its text cannot be written to
    // this one.
    address_->clear();
    address_->setReadOnly(true);
    edit_->setText(rdm_texts::edit());
    setAnswerControlsWaiting();
    rule_.reload(key(RdmParameter::DeviceInformation));
    sendStatus(uid, true);
    // Moving from fixture A to B turns B on and then A off. Opening A again sends no "off", and
    // neither does a fixture whose status the user has already switched off.
    if (statusOn_ && previous_ && *previous_ != uid)
        sendStatus(*previous_, false);
    statusOn_ = true;
    previous_ = uid;
    {
        // The "on" has been sent above; without the blocker, a box standing at "关" would send it a
        // second time through statusChosen.
        const QSignalBlocker quiet(status_);
        status_->setCurrentIndex(1);
    }
    if (expanded())
        readAdvanced();
}

// Prepared before it is shown, so the old fixture's values do not appear. open() returns at once,
// without waiting for the dialog to close.
void CDlgRdmConfiguration::openFor(const RdmUid& uid, const QString& model)
{
    prepare(uid, model);
    open();
}

// Sent without the rule, so no answer has to come first. The UID is a parameter because prepare()
// also uses this for the previous fixture.
void CDlgRdmConfiguration::sendStatus(const RdmUid& uid, bool on)
{
    context_.sender.send(rdm::request(context_.link.modelCode(), RdmParameter::DeviceStatus, RdmAccess::Write, uid, on),
                         kSendDelayMs, supersede(uid, std::uint8_t(RdmParameter::DeviceStatus)));
}

// Remembers the choice as well as sending it, since prepare() later decides by statusOn_ whether
// this fixture still has to be turned off.
void CDlgRdmConfiguration::statusChosen(int index)
{
    if (index < 0)
        return;
    statusOn_ = index == 1;
    sendStatus(uid_, statusOn_);
}

// Replaces the whole record by one byte, the byte the rule's write lambda takes for the request.
void CDlgRdmConfiguration::writeOne(RdmParameter code, int value)
{
    rule_.edit(key(code), [value](QByteArray& record) { record = QByteArray(1, char(value)); });
}

// Runs for a change in any of the four motor boxes and sends all four values together. It stays
// silent while an answer is being shown, as the boxes are then set one after another and hold a
// mix of old and new values.
void CDlgRdmConfiguration::motorChosen()
{
    if (filling_)
        return;
    const int pan = panDirection_->currentIndex();
    const int panRange = panRange_->currentIndex();
    const int tilt = tiltDirection_->currentIndex();
    const int tiltRange = tiltRange_->currentIndex();
    // A byte with a field nobody chose would set that field by accident.
    if (pan < 0 || panRange < 0 || tilt < 0 || tiltRange < 0)
        return;
    // The direction boxes hold "正转" at 0 and "反转" at 1, so index 1 means reversed; the ranges are
    // passed as plain indexes.
    writeOne(RdmParameter::MotorMode, rdm::motorByte({pan == 1, tilt == 1, panRange, tiltRange}));
}

// "No" is preselected, so pressing Enter by habit does not reset the fixture. The request is sent
// without a key, unlike status and address.
void CDlgRdmConfiguration::factoryReset()
{
    if (!context_.prompts.ask(rdm_texts::factoryResetQuestion(), rdm_texts::prompt(), UserPrompts::Preselected::No))
        return;
    context_.sender.send(rdm::request(context_.link.modelCode(), RdmParameter::FactoryReset, RdmAccess::Write, uid_, 1),
                         kSendDelayMs);
}

// One button does both steps, and the box's read-only state tells which is due: the first click
// opens the box for typing, the second checks the text and sends it.
void CDlgRdmConfiguration::editOrWriteAddress()
{
    if (address_->isReadOnly()) {
        edit_->setText(rdm_texts::write());
        address_->setReadOnly(false);
        address_->setFocus();
        return;
    }
    // As atoi reads it: leading digits, anything after them ignored.
    const QString text = address_->text().trimmed();
    int digits = 0;
    // Six digits at most keep toInt() from overflowing, and are still enough to recognise a number
    // that is too large: 1234567 is cut to 123456 and refused.
    while (digits < text.size() && digits < 6 && text.at(digits).isDigit())
        ++digits;
    const int address = text.left(digits).toInt();
    // Text without leading digits gives 0 and is refused here too, while 12abc passes as 12. After
    // a refusal the box stays open with 1 in it, so the next click sends 1 unless it is changed.
    if (address < 1 || address > 512) {
        context_.prompts.tell(rdm_texts::addressRange());
        address_->setText(QStringLiteral("1"));
        return;
    }
    edit_->setText(rdm_texts::edit());
    address_->setReadOnly(true);
    context_.sender.send(
        rdm::request(context_.link.modelCode(), RdmParameter::StartAddress, RdmAccess::Write, uid_, address),
        kSendDelayMs, supersede(uid_, std::uint8_t(RdmParameter::StartAddress)));
    // Emitted as soon as the request is handed to the sender, without waiting for the fixture's
    // answer.
    emit startAddressWritten(uid_, address);
}

// Answers to writes are dropped here, so the controls change on read answers alone.
void CDlgRdmConfiguration::answered(const QByteArray& frame)
{
    const std::optional<rdm::Answer> answer = rdm::readAnswer(frame);
    if (!answer || answer->toWrite)
        return;
    // The key is built from the answer itself, not from uid_, so a late answer of another fixture
    // is offered under its own key and the rule decides whether it is wanted.
    const Key carried{answer->uid, std::uint8_t(answer->code)};
    if (!rule_.receive(carried, answer->data, Rule::Answer::Read))
        return;
    // Setting an index below fires currentIndexChanged; without this flag, each value read would
    // be written straight back. The helpers return early on bad data, but from themselves, so the
    // flag is still cleared at the end.
    filling_ = true;
    switch (answer->code) {
    case RdmParameter::DeviceInformation: showInformation(answer->data); break;
    case RdmParameter::Orientation: {
        const int value = answer->data.isEmpty() ? 0 : std::uint8_t(answer->data.at(0));
        // Enabled whatever the value, so the user can choose even when the answer is empty or
        // unknown. The box then just keeps its index.
        orientation_->setEnabled(true);
        orientation_->setToolTip({});
        if (value == 1 || value == 2)
            orientation_->setCurrentIndex(value - 1);
        break;
    }
    case RdmParameter::MotorMode: showMotor(answer->data); break;
    case RdmParameter::ChannelMode: {
        const int value = answer->data.isEmpty() ? 0 : std::uint8_t(answer->data.at(0));
        channelMode_->setEnabled(true);
        channelMode_->setToolTip({});
        // Mode 1 is index 0. A mode beyond the list has no item to select and is not shown.
        if (value >= 1 && value <= rdm::kMostChannelModes)
            channelMode_->setCurrentIndex(value - 1);
        break;
    }
    default: break;
    }
    filling_ = false;
}

// The boxes are enabled before the byte is decoded, so an answer that cannot be decoded still lets
// the user choose all four values.
void CDlgRdmConfiguration::showMotor(const QByteArray& data)
{
    for (QComboBox* box : {panDirection_, panRange_, tiltDirection_, tiltRange_}) {
        box->setEnabled(true);
        box->setToolTip({});
    }
    // An empty answer goes through the same decoding as a real one, as byte 0xFF.
    const std::optional<rdm::MotorMode> mode = rdm::motorMode(data.isEmpty() ? 0xFF : std::uint8_t(data.at(0)));
    if (!mode)
        return;
    panDirection_->setCurrentIndex(mode->panReversed ? 1 : 0);
    tiltDirection_->setCurrentIndex(mode->tiltReversed ? 1 : 0);
    panRange_->setCurrentIndex(mode->panRange);
    tiltRange_->setCurrentIndex(mode->tiltRange);
}

// Data that cannot be decoded leaves the texts as they are, so a row is not filled in part.
void CDlgRdmConfiguration::showInformation(const QByteArray& data)
{
    const std::optional<rdm::DeviceInformation> info = rdm::deviceInformation(data);
    if (!info)
        return;
    const auto& v = info->softwareVersion;
    info_[0]->setText(QStringLiteral("%1.%2").arg(info->protocolMajor).arg(info->protocolMinor));
    info_[1]->setText(QString::number(info->deviceModelId));
    info_[2]->setText(QString::number(info->productCategory));
    info_[3]->setText(QStringLiteral("%1,%2,%3,%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]));
    info_[4]->setText(QString::number(info->footprint));
    // The current personality and how many there are: 2 of 5 is shown as 2/5.
    info_[5]->setText(QStringLiteral("%1/%2").arg(info->personality).arg(info->personalityCount));
    info_[6]->setText(QString::number(info->subDeviceCount));
    info_[7]->setText(QString::number(info->sensorCount));
    // While the box is open for editing, the address being typed is kept and not overwritten by an
    // answer.
    if (address_->isReadOnly())
        address_->setText(QString::number(info->startAddress));
}

QString CDlgRdmConfiguration::informationText(int row) const
{
    // A row outside 0..7 gives an empty text instead of reading past the eight boxes.
    return row >= 0 && row < 8 ? info_[row]->text() : QString();
}
