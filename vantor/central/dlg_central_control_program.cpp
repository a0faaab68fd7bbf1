/*
 * Builds the page from a code bar, the media rows and the options, and wires it both ways: user
 * actions call the editor, and the editor's signals refill the controls. Refilling runs under
 * filling_ or signal blockers, so that values coming from the editor are not sent back to it as
 * user changes. The three build methods also collect in writing_ the controls that need a
 * connection, so they have to run before applyConnection(). When an editor call that needs a code
 * returns false, the page tells the user to choose one.
 */
#include "vantor/central/dlg_central_control_program.h"

#include "vantor/central/central_codes.h"
#include "vantor/central/dlg_multi_code_setting.h"
#include "vantor/link/link_status.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/page_texts.h"
#include "vantor/page/user_prompts.h"

#include "controls/wheel_policy.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

using code_rows::Medium;
using Option = CentralControlEditor::Option;

const QString kNoCode = QStringLiteral("请先在“组号：”中选择一个中控码。");

// Ties the two radio buttons of an option to the bytes they stand for: `first` is the left button,
// `second` the right one.
struct OptionRow {
    Option option;
    const char* caption;
    const char* first;
    const char* second;
    std::uint8_t firstValue;
    std::uint8_t secondValue;
};

// The values follow the captions and not the button order: in the two blocking rows the left
// button stands for 1 and the right one for 0. The same table builds the buttons and shows the
// state, so a new row needs no further code in showOptions().
const OptionRow kOptionRows[] = {
    {Option::ServiceCall, "服务灯发起呼叫：", "仅复位", "复位/呼叫", 0, 1},
    {Option::LightUplinkBlocked, "屏蔽灯光上行码：", "屏蔽", "开启", 1, 0},
    {Option::AirUplinkBlocked, "屏蔽空调上行码：", "屏蔽", "开启", 1, 0},
    {Option::MultiKeyCodes, "升/降调红外码：", "单码", "多码", 0, 1},
};

}  // namespace

CDlgBase* makeCentralControlProgramPage(PageContext& context, QWidget* parent)
{
    return new CDlgCentralControlProgram(context, parent);
}

// The lambda given to the editor captures the link itself and asks for the model code at each
// call, so a model that changes later is picked up. The link therefore has to outlive the editor.
CDlgCentralControlProgram::CDlgCentralControlProgram(PageContext& context, QWidget* parent)
    : CDlgBase(parent),
      prompts_(context.prompts),
      editor_(std::make_unique<CentralControlEditor>(context.sender, context.scheduler,
                                                     [&link = context.link] { return link.modelCode(); }))
{
    setObjectName(QStringLiteral("132"));
    editor_->attach(context.dispatcher);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(buildCodeBar());
    page->addWidget(buildRows());
    page->addWidget(buildOptions());
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("centralHint"));
    page->addWidget(hint_);
    page->addStretch(1);

    // Without filling_, moving the combo here would call selectCode() again for a code the editor
    // has just announced. An index of -1 leaves the combo with nothing selected.
    connect(editor_.get(), &CentralControlEditor::currentCodeChanged, this, [this](int code) {
        filling_ = true;
        codeCombo_->setCurrentIndex(code);
        filling_ = false;
    });
    connect(editor_.get(), &CentralControlEditor::rowFilled, this, &CDlgCentralControlProgram::fillRow);
    // Clears the enterable boxes, four for infrared, and leaves the read-only ones beyond them
    // alone.
    connect(editor_.get(), &CentralControlEditor::infraredCleared, this, [this] {
        const RowControls& infrared = rows_.at(Medium::Infrared);
        for (int i = 0; i < code_rows::rowOf(Medium::Infrared)->enterable; ++i)
            infrared.boxes.at(i)->clear();
    });
    connect(editor_.get(), &CentralControlEditor::cheerAndBooChanged, this,
            &CDlgCentralControlProgram::showCheerAndBoo);
    connect(editor_.get(), &CentralControlEditor::optionsChanged, this, &CDlgCentralControlProgram::showOptions);
    // On a loss the editor is told before the controls are disabled; on a connect just the
    // controls and the hint change.
    connect(&context.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected)
            editor_->linkLost();
        applyConnection(connected);
    });
    // The signals report changes from now on, so the first state has to be drawn by hand. Both
    // calls need the finished controls: showOptions() looks up the radio buttons, and
    // applyConnection() walks writing_ and sets the hint.
    showOptions();
    applyConnection(context.link.isConnected());
    wheel_policy::applyTo(this);
    // Enter in a code box must never press "测试" or a row's button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

CDlgCentralControlProgram::~CDlgCentralControlProgram() = default;

QWidget* CDlgCentralControlProgram::buildCodeBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    codeCombo_ = new QComboBox(bar);
    codeCombo_->setObjectName(QStringLiteral("1387"));
    codeCombo_->addItems(central_codes::texts());
    codeCombo_->setMaxVisibleItems(20);
    // Set before the handler is connected, so the starting index does not count as a user's
    // choice.
    codeCombo_->setCurrentIndex(editor_->currentCode());
    // The list index is passed on as the code itself, so the order of central_codes::texts() has
    // to match the code numbers.
    connect(codeCombo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_)
            editor_->selectCode(index);
    });
    test_ = new QPushButton(QStringLiteral("测试"), bar);
    test_->setObjectName(QStringLiteral("1445"));
    test_->setToolTip(QStringLiteral("让控制器执行所选中控码"));
    connect(test_, &QPushButton::clicked, this, [this] {
        if (!editor_->testCode())
            refuseWithoutCode();
    });

    cheer_ = new QComboBox(bar);
    cheer_->setObjectName(QStringLiteral("1672"));
    boo_ = new QComboBox(bar);
    boo_->setObjectName(QStringLiteral("1673"));
    // Index 0 is off and index 1 is on; the handlers below and showCheerAndBoo() rely on this
    // order.
    for (QComboBox* combo : {cheer_, boo_})
        combo->addItems({QStringLiteral("关闭"), QStringLiteral("打开")});
    connect(cheer_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && !editor_->setCheer(index == 1))
            refuseWithoutCode();
    });
    connect(boo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && !editor_->setBoo(index == 1))
            refuseWithoutCode();
    });
    multiCode_ = new QPushButton(QStringLiteral("多码设置"), bar);
    multiCode_->setObjectName(QStringLiteral("1469"));
    // The dialog lives on the stack, which works because exec() does not return until it is
    // closed.
    connect(multiCode_, &QPushButton::clicked, this, [this] {
        CDlgMultiCodeSetting dialog(this);
        dialog.exec();
    });
    cheerBooSetting_ = new QPushButton(QStringLiteral("喝彩倒彩设置"), bar);
    cheerBooSetting_->setObjectName(QStringLiteral("1679"));
    // Not added to writing_, so a new connection does not enable it.
    cheerBooSetting_->setEnabled(false);
    cheerBooSetting_->setToolTip(QStringLiteral("此功能尚未提供"));

    layout->addWidget(new QLabel(QStringLiteral("组号："), bar));
    layout->addWidget(codeCombo_);
    layout->addWidget(test_);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(QStringLiteral("喝彩："), bar));
    layout->addWidget(cheer_);
    layout->addWidget(new QLabel(QStringLiteral("倒彩："), bar));
    layout->addWidget(boo_);
    layout->addSpacing(16);
    layout->addWidget(multiCode_);
    layout->addWidget(cheerBooSetting_);
    layout->addStretch(1);
    // The code combo and the multi-code button are left out, so a code can be picked and the
    // dialog opened while offline.
    writing_ << test_ << cheer_ << boo_;
    return bar;
}

// Lays out one grid line per table row and stores its widgets under the medium, where fillRow()
// and writeRow() find them again.
QWidget* CDlgCentralControlProgram::buildRows()
{
    auto* box = new QGroupBox(QStringLiteral("中控码"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    // The pattern also accepts zero or one digit, because otherwise a box could not be emptied or
    // typed into digit by digit. One validator serves all the boxes and belongs to the group box.
    const auto* hex = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), box);
    int r = 0;
    for (const code_rows::Row& line : code_rows::rows()) {
        RowControls controls;
        grid->addWidget(new QLabel(QString::fromUtf8(line.label), box), r, 0);
        for (int b = 0; b < code_rows::kBoxesPerRow; ++b) {
            auto* edit = new QLineEdit(box);
            edit->setMaxLength(2);
            edit->setFixedWidth(32);
            edit->setAlignment(Qt::AlignCenter);
            edit->setValidator(hex);
            // With four enterable boxes, b from 0 to 3 can be edited and 4 to 11 are read-only.
            if (b >= line.enterable) {
                // Boxes beyond what a medium holds only show; they look it.
                edit->setReadOnly(true);
                edit->setFocusPolicy(Qt::NoFocus);
                edit->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
            }
            grid->addWidget(edit, r, 1 + b);
            controls.boxes << edit;
        }
        // The click handlers capture this copy; `controls` is local to the loop body and is gone
        // by the time a button is pressed.
        const Medium medium = line.medium;
        // The label is in column 0 and the boxes in 1 to 12, so the learning buttons take 13 and
        // 14.
        int column = 1 + code_rows::kBoxesPerRow;
        if (line.learnable) {
            controls.learn = new QPushButton(QStringLiteral("学习"), box);
            controls.stopLearning = new QPushButton(QStringLiteral("退出学习"), box);
            connect(controls.learn, &QPushButton::clicked, this, [this, medium] {
                if (!editor_->startLearning(medium))
                    refuseWithoutCode();
            });
            connect(controls.stopLearning, &QPushButton::clicked, this, [this, medium] {
                if (!editor_->stopLearning(medium))
                    refuseWithoutCode();
            });
            grid->addWidget(controls.learn, r, column);
            grid->addWidget(controls.stopLearning, r, column + 1);
        }
        // Skipped over even when the row has no learning buttons, so that write and erase line up
        // in columns 15 and 16.
        column += 2;
        controls.write = new QPushButton(QStringLiteral("写入"), box);
        controls.erase = new QPushButton(QStringLiteral("擦除"), box);
        connect(controls.write, &QPushButton::clicked, this, [this, medium] { writeRow(medium); });
        connect(controls.erase, &QPushButton::clicked, this, [this, medium] { eraseRow(medium); });
        grid->addWidget(controls.write, r, column);
        grid->addWidget(controls.erase, r, column + 1);

        QList<QWidget*> rowWidgets;
        for (QLineEdit* edit : controls.boxes)
            rowWidgets << edit;
        // The two learning pointers are null in rows that cannot learn.
        for (QPushButton* button : {controls.learn, controls.stopLearning, controls.write, controls.erase})
            if (button)
                rowWidgets << button;
        // Unusable rows stay out of writing_; otherwise the next connect would enable them again.
        if (line.usable) {
            writing_ << rowWidgets;
        } else {
            for (QWidget* widget : rowWidgets) {
                widget->setEnabled(false);
                widget->setToolTip(QStringLiteral("控制器只接一个串口墙板，此行不可用"));
            }
        }
        // Stores a copy of the pointers; the widgets themselves are owned by the group box.
        rows_[medium] = controls;
        ++r;
    }
    // columnCount() is one past the last used column, so an empty column takes the spare width and
    // the boxes stay together.
    grid->setColumnStretch(grid->columnCount(), 1);
    return box;
}

QWidget* CDlgCentralControlProgram::buildOptions()
{
    auto* box = new QGroupBox(QStringLiteral("中控选项"), this);
    auto* grid = new QGridLayout(box);
    int r = 0;
    for (const OptionRow& row : kOptionRows) {
        // Radio buttons with the same parent exclude one another by default, so without a group
        // per option the eight buttons would allow just one choice among them.
        auto* group = new QButtonGroup(box);
        auto* first = new QRadioButton(QString::fromUtf8(row.first), box);
        auto* second = new QRadioButton(QString::fromUtf8(row.second), box);
        group->addButton(first);
        group->addButton(second);
        const Option option = row.option;
        const std::uint8_t firstValue = row.firstValue;
        const std::uint8_t secondValue = row.secondValue;
        // clicked comes from a user's press and not from setChecked(), so showing a state does not
        // write it.
        connect(first, &QRadioButton::clicked, this, [this, option, firstValue] {
            if (!filling_)
                editor_->setOption(option, firstValue);
        });
        connect(second, &QRadioButton::clicked, this, [this, option, secondValue] {
            if (!filling_)
                editor_->setOption(option, secondValue);
        });
        // Column 0 holds the caption and columns 1 and 2 the buttons, the same columns the
        // frequency line uses below.
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), box), r, 0);
        grid->addWidget(first, r, 1);
        grid->addWidget(second, r, 2);
        // Keyed by the option's number with the left button first, as optionRadio() expects.
        optionRadios_[int(option)] = {first, second};
        writing_ << first << second;
        ++r;
    }
    frequencySlider_ = new QSlider(Qt::Horizontal, box);
    frequencySlider_->setObjectName(QStringLiteral("1061"));
    frequencySlider_->setRange(CentralControlEditor::kLowestFrequency, CentralControlEditor::kHighestFrequency);
    frequencySlider_->setTickPosition(QSlider::TicksBelow);
    frequencySlider_->setTickInterval(1);
    frequencySlider_->setMinimumWidth(200);
    frequencyCombo_ = new QComboBox(box);
    frequencyCombo_->setObjectName(QStringLiteral("1530"));
    for (int f = CentralControlEditor::kLowestFrequency; f <= CentralControlEditor::kHighestFrequency; ++f)
        frequencyCombo_->addItem(QString::number(f));
    // While the slider moves, the combo just follows; its signals are blocked because its own
    // handler would write every value passed on the way.
    connect(frequencySlider_, &QSlider::valueChanged, this, [this](int value) {
        const QSignalBlocker quiet(frequencyCombo_);
        frequencyCombo_->setCurrentIndex(value - CentralControlEditor::kLowestFrequency);
    });
    // A drag from 1 to 5 thus leads to one setOption() call, made with the value at release.
    connect(frequencySlider_, &QSlider::sliderReleased, this, [this] {
        editor_->setOption(Option::Frequency, std::uint8_t(frequencySlider_->value()));
    });
    // The combo moves the slider first, so the value written is the one shown.
    connect(frequencyCombo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_)
            return;
        const int value = index + CentralControlEditor::kLowestFrequency;
        {
            // Blocked so that the slider does not move the combo in turn. The inner scope ends the
            // block before the option is written.
            const QSignalBlocker quiet(frequencySlider_);
            frequencySlider_->setValue(value);
        }
        editor_->setOption(Option::Frequency, std::uint8_t(value));
    });
    grid->addWidget(new QLabel(QStringLiteral("功放红外码频率："), box), r, 0);
    grid->addWidget(frequencySlider_, r, 1, 1, 2);
    grid->addWidget(frequencyCombo_, r, 3);
    grid->addWidget(new QLabel(QStringLiteral("(出厂默认为01)"), box), r, 4);
    grid->setColumnStretch(5, 1);
    writing_ << frequencySlider_ << frequencyCombo_;
    return box;
}

// Holds for options listed in kOptionRows; at() throws for one without radio buttons, such as
// Frequency.
QRadioButton* CDlgCentralControlProgram::optionRadio(Option option, bool second) const
{
    const auto& pair = optionRadios_.at(int(option));
    return second ? pair.second : pair.first;
}

// Called once at the end of construction and again at each connection change. The hint is emptied
// when connected.
void CDlgCentralControlProgram::applyConnection(bool connected)
{
    // Offline an action would be neither sent nor kept.
    connection_controls::enableWhenConnected(writing_, connected);
    hint_->setText(connected ? QString() : QStringLiteral("未连接控制器。") + page_texts::needsConnection());
}

// boxTexts() gives an entry for each of the twelve boxes, so a short row also empties what an
// earlier, longer one left behind. No handler listens to text changes, so filling a row sends
// nothing.
void CDlgCentralControlProgram::fillRow(Medium medium, const QByteArray& bytes)
{
    const QStringList texts = code_rows::boxTexts(bytes);
    const RowControls& controls = rows_.at(medium);
    for (int i = 0; i < code_rows::kBoxesPerRow; ++i)
        controls.boxes.at(i)->setText(texts.at(i));
}

// Both combos change under one guard; without it their handlers would pass the state just received
// back to the editor as a new setting.
void CDlgCentralControlProgram::showCheerAndBoo(bool cheer, bool boo)
{
    filling_ = true;
    cheer_->setCurrentIndex(cheer ? 1 : 0);
    boo_->setCurrentIndex(boo ? 1 : 0);
    filling_ = false;
}

// Draws the editor's whole option state, both at construction and after optionsChanged. A value
// that matches neither button leaves the pair as it was. For AirUplinkBlocked, 0 is the second
// value, so the right button is checked.
void CDlgCentralControlProgram::showOptions()
{
    const central_frames::Options options = editor_->options();
    filling_ = true;
    for (const OptionRow& row : kOptionRows) {
        const std::uint8_t value = options[std::size_t(row.option)];
        if (value == row.firstValue)
            optionRadio(row.option, false)->setChecked(true);
        else if (value == row.secondValue)
            optionRadio(row.option, true)->setChecked(true);
    }
    filling_ = false;
    const int frequency = options[std::size_t(Option::Frequency)];
    // The slider's handler does not look at filling_, so both controls are blocked and then set
    // separately. The combo index is the frequency less the lowest one, the reverse of the sum in
    // the combo's handler.
    const QSignalBlocker quietSlider(frequencySlider_);
    const QSignalBlocker quietCombo(frequencyCombo_);
    frequencySlider_->setValue(frequency);
    frequencyCombo_->setCurrentIndex(frequency - CentralControlEditor::kLowestFrequency);
}

// Collects the texts of the whole row, read-only boxes included; parseBoxes() stops at the first
// empty one. The text is read at the moment of the click, so unsaved edits exist nowhere but in
// the boxes.
void CDlgCentralControlProgram::writeRow(Medium medium)
{
    QStringList texts;
    for (QLineEdit* box : rows_.at(medium).boxes)
        texts << box->text();
    if (!editor_->writeRow(medium, code_rows::parseBoxes(texts)))
        refuseWithoutCode();
}

// Checks for a code before asking, so nobody confirms an erase that would then be refused.
void CDlgCentralControlProgram::eraseRow(Medium medium)
{
    if (editor_->currentCode() < 0) {
        refuseWithoutCode();
        return;
    }
    // Infrared and the wall panels ask first, with No preselected; the two serial line rows are
    // erased at once. A refusal returns before the editor is called.
    if (code_rows::rowOf(medium)->asksBeforeErase &&
        !prompts_.ask(QStringLiteral("确定擦除吗？"), QStringLiteral("提示"), UserPrompts::Preselected::No))
        return;
    editor_->eraseRow(medium);
}

void CDlgCentralControlProgram::refuseWithoutCode()
{
    prompts_.tell(kNoCode);
}
