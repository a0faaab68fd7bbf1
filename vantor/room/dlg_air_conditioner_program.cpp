/*
 * Builds the air-conditioner page and ties its controls to the AirConditionerEditor it owns. User
 * actions go to the editor, which keeps the state and sends the writes; the editor's signals lead
 * to showLive() and showSettings(), which copy that state back into the controls. Nothing echoes,
 * because the page listens to clicked and activated, which Qt emits for the user's actions but not
 * for setChecked() or setCurrentIndex(). The controls have to be built before they are connected,
 * filled or enabled, and the constructor keeps that order.
 */
#include "vantor/room/dlg_air_conditioner_program.h"

#include "vantor/link/link_status.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/page_texts.h"
#include "vantor/page/user_prompts.h"
#include "vantor/room/air_conditioner_codes.h"
#include "vantor/room/dlg_air_container_test.h"
#include "vantor/room/exhaust_fan_picture.h"

#include "controls/wheel_policy.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace codes = air_conditioner_codes;

namespace {

QComboBox* listCombo(QWidget* parent, const QStringList& items, int id)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setMaxVisibleItems(12);
    // The number serves as the object name, by which findChild() can reach the control.
    combo->setObjectName(QString::number(id));
    return combo;
}

QRadioButton* radio(QWidget* parent, const QString& text, int id)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::number(id));
    return button;
}

QPushButton* button(QWidget* parent, const QString& text, int id)
{
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(QString::number(id));
    return pushButton;
}

// Puts the radios in a group of their own, so that checking one unchecks the others. checkPair()
// needs that group too, because group() is null for a radio that is in none.
void exclusive(QObject* owner, std::initializer_list<QRadioButton*> buttons)
{
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* b : buttons)
        group->addButton(b);
}

// Checks the radio of a pair whose value matches, and neither when none does.
void checkPair(QRadioButton* first, QRadioButton* second, int value, int firstValue, int secondValue)
{
    // Both radios must have gone through exclusive() together; the group is used without a null
    // test.
    QButtonGroup* group = first->group();
    if (value != firstValue && value != secondValue) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // while both are cleared and restored before returning.
        group->setExclusive(false);
        first->setChecked(false);
        second->setChecked(false);
        group->setExclusive(true);
        return;
    }
    (value == firstValue ? first : second)->setChecked(true);
}

void selectIndex(QComboBox* combo, int index)
{
    // An index outside the list clears the selection, as -1 does, so the combo shows no item
    // rather than a wrong one.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

}  // namespace

CDlgAirConditionerProgram::CDlgAirConditionerProgram(PageContext& context, QWidget* parent)
    : CDlgBase(parent, Placement::Embedded),
      context_(context),
      editor_(std::make_unique<AirConditionerEditor>(context.sender, [&link = context.link] { return link.modelCode(); }))
{
    editor_->attach(context.dispatcher);

    auto* left = new QVBoxLayout;
    left->addWidget(buildLiveControl());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildType());
    right->addWidget(buildDefaults());
    right->addWidget(buildFactoryAndRefresh());
    right->addStretch(1);
    // Constructed on the page, this becomes its layout and takes ownership of the two columns
    // added below.
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    connectControls();
    // Shows the editor's starting values before any answer: cooling, the first fan speed and 12
    // degrees.
    showLive();
    // A newly filled combo stands on its first item, so this call also clears the ones whose
    // setting is not known yet, such as the default mode.
    showSettings();
    // The slots use the controls directly, so they are connected only now that all of them exist.
    connect(editor_.get(), &AirConditionerEditor::liveChanged, this, &CDlgAirConditionerProgram::showLive);
    connect(editor_.get(), &AirConditionerEditor::settingsChanged, this, &CDlgAirConditionerProgram::showSettings);
    connect(&context.link, &LinkStatus::connectedChanged, this, &CDlgAirConditionerProgram::applyEnabling);
    // The signal tells only of changes, so the present connection state is applied once by hand.
    applyEnabling(context.link.isConnected());
    wheel_policy::applyTo(this);
}

CDlgAirConditionerProgram::~CDlgAirConditionerProgram() = default;

QWidget* CDlgAirConditionerProgram::buildLiveControl()
{
    auto* box = new QGroupBox(QStringLiteral("空调控制"), this);
    auto* layout = new QVBoxLayout(box);

    auto* modeBox = new QGroupBox(QStringLiteral("运行模式"), box);
    auto* modeRow = new QHBoxLayout(modeBox);
    // In the order of the mode codes. These numbers are not consecutive, so they need a table,
    // unlike the fan speeds, which count up from 1051.
    const int modeIds[] = {1010, 1049, 1050};
    const QStringList modeTexts = codes::modeTexts();
    for (int i = 0; i < codes::kModeCount; ++i) {
        // Position i holds the radio for code 0x6A + i; connectControls() and showLive() both
        // count on that.
        modes_[std::size_t(i)] = radio(modeBox, modeTexts.at(i), modeIds[i]);
        modeRow->addWidget(modes_[std::size_t(i)]);
    }
    exclusive(this, {modes_[0], modes_[1], modes_[2]});
    layout->addWidget(modeBox);

    auto* unitBox = new QGroupBox(QStringLiteral("空调1"), box);
    auto* unit = new QGridLayout(unitBox);
    const QStringList speedTexts = codes::fanSpeedTexts();
    for (int i = 0; i < codes::kFanSpeedCount; ++i) {
        // The five speeds get 1051 to 1055, in the order of their codes.
        speeds_[std::size_t(i)] = radio(unitBox, speedTexts.at(i), 1051 + i);
        unit->addWidget(speeds_[std::size_t(i)], 0, i);
    }
    exclusive(this, {speeds_[0], speeds_[1], speeds_[2], speeds_[3], speeds_[4]});
    unit->addWidget(new QLabel(QStringLiteral("设定温度"), unitBox), 1, 0);
    setTemperature_ = listCombo(unitBox, codes::temperatureTexts(), 1369);
    unit->addWidget(setTemperature_, 1, 1, 1, 2);
    // This text without a number stays until a status report brings the room temperature.
    roomTemperature_ = new QLabel(QStringLiteral("当前温度："), unitBox);
    roomTemperature_->setObjectName(QStringLiteral("1437"));
    unit->addWidget(roomTemperature_, 1, 3, 1, 2);
    layout->addWidget(unitBox);

    auto* exhaustBox = new QGroupBox(QStringLiteral("排风控制"), box);
    auto* exhaustRow = new QHBoxLayout(exhaustBox);
    exhaust_ = button(exhaustBox, QStringLiteral("排风"), 1451);
    exhaustPicture_ = new ExhaustFanPicture(exhaustBox);
    exhaustPicture_->setObjectName(QStringLiteral("1599"));
    exhaustRow->addWidget(exhaust_);
    exhaustRow->addWidget(exhaustPicture_);
    exhaustRow->addStretch(1);
    layout->addWidget(exhaustBox);
    return box;
}

QWidget* CDlgAirConditionerProgram::buildType()
{
    auto* box = new QGroupBox(QStringLiteral("空调类型"), this);
    auto* form = new QFormLayout(box);
    fanType_ = listCombo(box, codes::fanTypeTexts(), 1368);
    form->addRow(QStringLiteral("风机类型"), fanType_);
    panelSensor_ = radio(box, QStringLiteral("取墙板"), 1458);
    unitSensor_ = radio(box, QStringLiteral("取空调"), 1459);
    // Grouped as a pair, so showSettings() can leave both unchecked while the source is unknown.
    exclusive(this, {panelSensor_, unitSensor_});
    auto* sensors = new QHBoxLayout;
    sensors->addWidget(panelSensor_);
    sensors->addWidget(unitSensor_);
    sensors->addStretch(1);
    form->addRow(sensors);
    // Each text starts with its protocol number, which connectControls() reads back from the
    // chosen item.
    centralMode_ = listCombo(box, codes::centralModeTexts(), 1457);
    form->addRow(QStringLiteral("中央空调模式"), centralMode_);
    address_ = listCombo(box, codes::numberTexts(1, codes::kAddressCount), 1896);
    form->addRow(QStringLiteral("空调RS485地址"), address_);
    splitUnitTest_ = button(box, QStringLiteral("分体空调测试"), 1814);
    introduction_ = button(box, QStringLiteral("功能介绍"), 1894);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(splitUnitTest_);
    buttons->addWidget(introduction_);
    buttons->addStretch(1);
    form->addRow(buttons);
    return box;
}

QWidget* CDlgAirConditionerProgram::buildDefaults()
{
    auto* box = new QGroupBox(QStringLiteral("空调默认开机参数"), this);
    auto* form = new QFormLayout(box);
    defaultsOn_ = radio(box, QStringLiteral("启用"), 1522);
    defaultsOff_ = radio(box, QStringLiteral("不启用"), 1523);
    // Both stay unchecked until an answer or a click tells whether the defaults are in use.
    exclusive(this, {defaultsOn_, defaultsOff_});
    auto* pair = new QHBoxLayout;
    pair->addWidget(defaultsOn_);
    pair->addWidget(defaultsOff_);
    pair->addStretch(1);
    form->addRow(pair);
    defaultMode_ = listCombo(box, codes::modeTexts(), 1548);
    form->addRow(QStringLiteral("空调模式"), defaultMode_);
    defaultFanSpeed_ = listCombo(box, codes::fanSpeedTexts(), 1003);
    form->addRow(QStringLiteral("空调档位"), defaultFanSpeed_);
    defaultSetTemperature_ = listCombo(box, codes::temperatureTexts(), 1005);
    form->addRow(QStringLiteral("设定温度"), defaultSetTemperature_);
    defaultCurrentTemperature_ = listCombo(box, codes::temperatureTexts(), 1007);
    form->addRow(QStringLiteral("当前温度"), defaultCurrentTemperature_);
    // The order matters: the editor takes index 0 as on and 1 as off.
    defaultExhaust_ = listCombo(box, {QStringLiteral("开"), QStringLiteral("关")}, 1004);
    form->addRow(QStringLiteral("排风开关"), defaultExhaust_);
    return box;
}

QWidget* CDlgAirConditionerProgram::buildFactoryAndRefresh()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    // The row only holds two boxes; without margins they line up with the boxes stacked above.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* factoryBox = new QGroupBox(QStringLiteral("出厂设置"), row);
    factory_ = button(factoryBox, QStringLiteral("恢复出厂设置"), 1456);
    (new QHBoxLayout(factoryBox))->addWidget(factory_);
    auto* refreshBox = new QGroupBox(QStringLiteral("刷新"), row);
    read_ = button(refreshBox, QStringLiteral("读取参数"), 1453);
    (new QHBoxLayout(refreshBox))->addWidget(read_);
    layout->addWidget(factoryBox);
    layout->addWidget(refreshBox);
    return row;
}

void CDlgAirConditionerProgram::connectControls()
{
    // The editor is also the context object of most connections, so they end with it and no lambda
    // runs on a deleted editor.
    AirConditionerEditor* editor = editor_.get();
    // A click on the radio already checked comes through as well and sends the value again, which
    // lets the user repeat a command.
    for (int i = 0; i < codes::kModeCount; ++i)
        connect(modes_[std::size_t(i)], &QRadioButton::clicked, editor, [editor, i] { editor->setMode(codes::modeCode(i)); });
    for (int i = 0; i < codes::kFanSpeedCount; ++i)
        connect(speeds_[std::size_t(i)], &QRadioButton::clicked, editor,
                [editor, i] { editor->setFanSpeed(codes::fanSpeedCode(i)); });
    // Index 13 becomes 13 + 12 = 25 degrees.
    connect(setTemperature_, &QComboBox::activated, editor,
            [editor](int index) { editor->setSetTemperature(index + codes::kLowestTemperature); });
    connect(exhaust_, &QPushButton::clicked, editor, &AirConditionerEditor::toggleExhaust);

    connect(fanType_, &QComboBox::activated, editor, &AirConditionerEditor::setFanType);
    connect(panelSensor_, &QRadioButton::clicked, editor, [editor] { editor->setPanelTemperatureSource(codes::kPanelSensor); });
    connect(unitSensor_, &QRadioButton::clicked, editor, [editor] { editor->setPanelTemperatureSource(codes::kUnitSensor); });
    // The editor wants the protocol number, not the index: an item starting with "4(" gives 4,
    // though it stands at index 3.
    connect(centralMode_, &QComboBox::activated, editor,
            [this, editor](int index) { editor->setCentralMode(codes::leadingNumber(centralMode_->itemText(index))); });
    connect(address_, &QComboBox::activated, editor,
            [this, editor](int index) { editor->setRs485Address(codes::leadingNumber(address_->itemText(index))); });
    connect(splitUnitTest_, &QPushButton::clicked, this, [this] {
        // open() returns at once, so the dialog has to live on the heap; it deletes itself when
        // closed.
        auto* dialog = new CDlgAirContainerTest(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });

    connect(defaultsOn_, &QRadioButton::clicked, editor, [editor] { editor->setPowerOnDefaults(true); });
    connect(defaultsOff_, &QRadioButton::clicked, editor, [editor] { editor->setPowerOnDefaults(false); });
    // The default lists hand over their index unchanged, and the editor turns it into the code or
    // the degrees.
    connect(defaultMode_, &QComboBox::activated, editor, &AirConditionerEditor::setDefaultMode);
    connect(defaultFanSpeed_, &QComboBox::activated, editor, &AirConditionerEditor::setDefaultFanSpeed);
    connect(defaultSetTemperature_, &QComboBox::activated, editor, &AirConditionerEditor::setDefaultSetTemperature);
    connect(defaultCurrentTemperature_, &QComboBox::activated, editor, &AirConditionerEditor::setDefaultCurrentTemperature);
    connect(defaultExhaust_, &QComboBox::activated, editor, &AirConditionerEditor::setDefaultExhaust);
    // Goes through the page rather than straight to the editor, because the user is asked first.
    connect(factory_, &QPushButton::clicked, this, &CDlgAirConditionerProgram::askRestoreFactory);
    connect(read_, &QPushButton::clicked, editor, &AirConditionerEditor::readAll);

    // The combos whose choice is sent. The list must be filled before the constructor calls
    // applyEnabling(), or they would miss the first enabling.
    writingCombos_ = {setTemperature_, fanType_, centralMode_, address_, defaultMode_, defaultFanSpeed_,
                      defaultSetTemperature_, defaultCurrentTemperature_, defaultExhaust_};
}

void CDlgAirConditionerProgram::askRestoreFactory()
{
    // "No" is preselected, so a hasty confirmation does not overwrite the settings.
    if (context_.prompts.ask(QStringLiteral("确定要恢复空调的出厂设置吗？"), {}, UserPrompts::Preselected::No))
        editor_->restoreFactorySettings();
}

void CDlgAirConditionerProgram::showLive()
{
    const AirConditionerShown& shown = editor_->shown();
    const int mode = codes::modeIndex(shown.mode);
    // Without a known mode the radios keep their state; the test also keeps -1 from being used as
    // an array index.
    if (mode >= 0)
        modes_[std::size_t(mode)]->setChecked(true);
    const int speed = codes::fanSpeedIndex(shown.fanSpeed);
    if (speed >= 0)
        speeds_[std::size_t(speed)]->setChecked(true);
    // 26 degrees selects index 14.
    selectIndex(setTemperature_, shown.setTemperature - codes::kLowestTemperature);
    // Before the first report there is no value, and the label keeps its initial text.
    if (shown.roomTemperature)
        roomTemperature_->setText(QStringLiteral("当前温度: %1").arg(*shown.roomTemperature));
    exhaustPicture_->setRunning(shown.exhaustRunning);
}

void CDlgAirConditionerProgram::showSettings()
{
    const AirConditionerShown& shown = editor_->shown();
    // The starting value 0 matches neither 1 nor 2, so both radios are cleared.
    checkPair(defaultsOn_, defaultsOff_, shown.powerOnDefaults, codes::kDefaultsOn, codes::kDefaultsOff);
    selectIndex(fanType_, shown.fanTypeIndex);
    checkPair(panelSensor_, unitSensor_, shown.panelTemperatureSource, codes::kPanelSensor, codes::kUnitSensor);
    // The items count from 1 and the indexes from 0, so protocol 24 is selected at index 23.
    selectIndex(centralMode_, shown.centralMode - 1);
    selectIndex(address_, shown.rs485Address - 1);
    selectIndex(defaultMode_, shown.defaultModeIndex);
    selectIndex(defaultFanSpeed_, shown.defaultFanSpeedIndex);
    selectIndex(defaultSetTemperature_, shown.defaultSetTemperatureIndex);
    selectIndex(defaultCurrentTemperature_, shown.defaultCurrentTemperatureIndex);
    selectIndex(defaultExhaust_, shown.defaultExhaustIndex);
}

void CDlgAirConditionerProgram::applyEnabling(bool connected)
{
    // The split-unit test button is not in the list: it opens a dialog and sends nothing through
    // the editor, so its state does not follow the connection here.
    connection_controls::enableWhenConnected({modes_[0], modes_[1], modes_[2], speeds_[0], speeds_[1], speeds_[2],
                                              speeds_[3], speeds_[4], exhaust_, panelSensor_, unitSensor_,
                                              defaultsOn_, defaultsOff_, factory_, read_},
                                             connected);
    // The combos come from the list filled in connectControls(), so a new sending combo has to be
    // added there to follow the connection.
    connection_controls::enableWhenConnected(writingCombos_, connected);
}

CDlgBase* makeAirConditionerProgramPage(PageContext& context, QWidget* parent)
{
    // Handed out as the base class, so a caller can create the page without knowing its type.
    return new CDlgAirConditionerProgram(context, parent);
}
