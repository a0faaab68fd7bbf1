/*
 * Builds the light scene page and maps its controls onto a LightSceneEditor. User actions reach
 * the editor through signals such as activated, clicked and sliderReleased, which Qt does not
 * raise when code sets a value; the editor's own signals then bring its state back to the same
 * controls, so showing a value does not send it again. What may be edited depends on the
 * connection, the test mode and the current scene, and applyEnabling works it out afresh whenever
 * one of these changes.
 */
#include "vantor/scene/dlg_light_scene.h"

#include "vantor/link/link_status.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/page_texts.h"
#include "vantor/page/user_prompts.h"

#include "vantor/scene/scene_brightness.h"
#include "vantor/scene/scene_button.h"
#include "vantor/scene/scene_numbering.h"

#include "controls/wheel_policy.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int kStateEntries = 3;  // "开", "关", "保持"
// Seven columns leave room beside the scene buttons for the scene's settings.
constexpr int kLightColumns = 7;

// The narrowest width at which every button of a group shows its caption lines whole.
int captionWidth(const QList<SceneButton*>& buttons)
{
    int widest = 0;
    for (const SceneButton* button : buttons) {
        const QFontMetrics metrics = button->fontMetrics();
        for (const QString& line : button->text().split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
    }
    return widest + 16;
}

QString id(int identifier)
{
    return QString::number(identifier);
}

// Signals from the list carry the entry number, not the brightness, and the handlers convert it
// with brightnessForComboEntry. The list must therefore be filled in that function's order, from
// entry 0 and without gaps.
QComboBox* brightnessListCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (int entry = 0; entry < scene_brightness::kComboEntries; ++entry)
        combo->addItem(QString::number(scene_brightness::brightnessForComboEntry(entry)));
    combo->setMaxVisibleItems(12);
    return combo;
}

// Radio buttons with the same parent exclude each other by default. The global box holds two
// pairs, so without a group for each pair, choosing a switch mode would clear the brightness mode.
// The group belongs to the owner and does not own the buttons.
QButtonGroup* exclusivePair(QWidget* owner, QRadioButton* a, QRadioButton* b)
{
    auto* group = new QButtonGroup(owner);
    group->addButton(a);
    group->addButton(b);
    return group;
}

// A circuit slider is drawn with its top at full brightness, so Qt's value is the brightness
// and the page's position (0 at the top) is its complement.
int circuitPosition(const QSlider* slider)
{
    // sliderPosition is read instead of value because Qt emits actionTriggered after moving the
    // position but before passing it on to value. Reading value there would commit the brightness
    // from before the key press or wheel step.
    return scene_brightness::kMax - slider->sliderPosition();
}

void setCircuitPosition(QSlider* slider, int position)
{
    // Position 0 sets the slider to kMax, its top, and position kMax sets it to 0. setValue raises
    // neither sliderReleased nor actionTriggered, so placing the handle from code commits nothing.
    slider->setValue(scene_brightness::kMax - position);
}

// An entry outside the list, such as -1, leaves the selection as it was instead of clearing it.
// setCurrentIndex does not raise activated, so the editor is not called.
void selectEntry(QComboBox* combo, int entry)
{
    if (entry >= 0 && entry < combo->count())
        combo->setCurrentIndex(entry);
}

}  // namespace

// The Qt parent deletes the page; with a null parent that falls to the caller.
CDlgBase* makeLightScenePage(PageContext& context, QWidget* parent)
{
    return new CDlgLightScene(context, parent);
}

// The order matters: the widgets are built before the editor's signals are connected, since
// brightnessText_ is itself a receiver and the other slots use the finished controls. The editor
// reads the model code through a function that holds a reference to the link, so the link must
// outlive the page.
CDlgLightScene::CDlgLightScene(PageContext& context, QWidget* parent)
    : CDlgBase(parent),
      prompts_(context.prompts),
      link_(context.link),
      editor_(std::make_unique<LightSceneEditor>(context.sender, context.scheduler,
                                                 [&link = context.link] { return link.modelCode(); }))
{
    setObjectName(id(310));
    editor_->attach(context.dispatcher);
    connect(&context.link, &LinkStatus::modelKnown, this, [this](std::uint8_t code) { editor_->setModelCode(code); });
    connect(&context.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        // The editor learns of the loss first, so that applyEnabling reads the editor's state as
        // it stands afterwards.
        if (!connected)
            editor_->linkLost();
        applyEnabling();
    });
    // Circuits count as usable until a known model says otherwise; applyCircuitEnabling overwrites
    // these flags only then.
    for (int c = 1; c <= kCircuitCount; ++c)
        circuitUsable_[c - 1] = true;

    // The start-up window leaves about 1024 x 568 pixels for a page: the scene settings sit
    // beside the scene buttons and the twelve circuits get the full width below.
    auto* scenesAndSettings = new QHBoxLayout;
    scenesAndSettings->addWidget(buildSceneButtons());
    auto* settings = new QVBoxLayout;
    settings->addWidget(buildGlobal());
    settings->addWidget(buildCopy());
    settings->addStretch(1);
    scenesAndSettings->addLayout(settings);
    scenesAndSettings->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(4);
    page->addLayout(scenesAndSettings);
    page->addWidget(buildModeRow());
    page->addWidget(buildCircuits());
    page->addWidget(buildFunctions());
    page->addStretch(1);

    connect(editor_.get(), &LightSceneEditor::currentSceneChanged, this, [this](int scene) {
        highlight(scene);
        rebuildSourceList(scene);
        applyEnabling();
    });
    connect(editor_.get(), &LightSceneEditor::modeChanged, this, &CDlgLightScene::applyMode);
    connect(editor_.get(), &LightSceneEditor::lightRecordChanged, this, &CDlgLightScene::showLightRecord);
    connect(editor_.get(), &LightSceneEditor::functionSettingsChanged, this, &CDlgLightScene::showFunctionSettings);
    connect(editor_.get(), &LightSceneEditor::reportedBrightnessChanged, brightnessText_, &QLabel::setText);
    // The controls return to their starting values first; applyEnabling then asks the editor again
    // which circuits exist.
    connect(editor_.get(), &LightSceneEditor::circuitsReset, this, [this] {
        resetCircuits();
        applyEnabling();
    });

    // Signals report changes only, so the starting state is fetched once here. applyMode(false)
    // also hides the brightness keys and runs applyEnabling for the first time, which needs every
    // control to exist.
    rebuildSourceList(editor_->currentScene());
    applyMode(false);
    wheel_policy::applyTo(this);
}

CDlgLightScene::~CDlgLightScene() = default;

QWidget* CDlgLightScene::buildSceneButtons()
{
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);

    auto* lightBox = new QGroupBox(QStringLiteral("灯光场景"), row);
    auto* functionBox = new QGroupBox(QStringLiteral("功能场景"), row);
    auto* lightGrid = new QGridLayout(lightBox);
    auto* functionGrid = new QGridLayout(functionBox);
    lightGrid->setSpacing(4);
    functionGrid->setSpacing(4);
    int lightIndex = 0;
    int functionIndex = 0;
    QList<SceneButton*> lightButtons;
    QList<SceneButton*> functionButtons;
    // The two groups count their places separately, so each grid fills without gaps in whatever
    // order the scenes come. Light index 9 lands in row 1, column 2 of seven columns; function
    // index 3 lands in row 1, column 1 of two.
    for (int scene : scene_numbering::allScenes()) {
        const bool function = scene_numbering::groupOf(scene) == scene_numbering::SceneGroup::Function;
        auto* button = new SceneButton(scene, function ? functionBox : lightBox);
        button->setObjectName(id(20000 + scene));
        (function ? functionButtons : lightButtons).append(button);
        if (function) {
            functionGrid->addWidget(button, functionIndex / 2, functionIndex % 2);
            ++functionIndex;
        } else {
            lightGrid->addWidget(button, lightIndex / kLightColumns, lightIndex % kLightColumns);
            ++lightIndex;
        }
        sceneButtons_.insert(scene, button);
        // The scene number is captured by value because the loop variable is gone when the click
        // arrives. The button does not mark itself; highlight does that once the editor reports
        // the new current scene.
        connect(button, &QPushButton::clicked, this, [this, scene] { editor_->selectScene(scene); });
    }
    // Sizes are set in a second pass because the width depends on the widest caption of the whole
    // group. Each group gets its own width, so long captions in one do not widen the other.
    for (const QList<SceneButton*>& group : {lightButtons, functionButtons}) {
        const int width = captionWidth(group);
        for (SceneButton* button : group)
            button->setMinimumSize(width, button->sizeHint().height());
    }
    // Row 2 takes the spare height, which keeps the rows above it together at the top when the
    // neighbouring box is taller.
    functionGrid->setRowStretch(2, 1);
    rowLayout->addWidget(lightBox);
    rowLayout->addWidget(functionBox);
    return row;
}

QWidget* CDlgLightScene::buildModeRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);

    programming_ = new QRadioButton(QStringLiteral("场景编程"), row);
    programming_->setObjectName(id(1033));
    test_ = new QRadioButton(QStringLiteral("场景测试"), row);
    test_->setObjectName(id(1034));
    exclusivePair(this, programming_, test_);
    programming_->setChecked(true);
    // Listening to one button of the exclusive pair is enough: test_ toggles on when it is chosen
    // and off when programming_ is, so setTestMode hears both changes once.
    connect(test_, &QRadioButton::toggled, this, [this](bool on) { editor_->setTestMode(on); });

    brightnessUp_ = new QPushButton(QStringLiteral("亮度+"), row);
    brightnessUp_->setObjectName(id(1540));
    brightnessDown_ = new QPushButton(QStringLiteral("亮度-"), row);
    brightnessDown_->setObjectName(id(1541));
    // One press reaches the editor as hold, release, then click, because Qt emits released before
    // clicked. Dragging the pointer off the key gives a release without a click, so the release
    // handler must be able to end a hold on its own.
    for (QPushButton* key : {brightnessUp_, brightnessDown_}) {
        const bool up = key == brightnessUp_;
        connect(key, &QPushButton::pressed, this, [this, up] { editor_->holdBrightnessKey(up); });
        connect(key, &QPushButton::released, this, [this] { editor_->releaseBrightnessKey(); });
        connect(key, &QPushButton::clicked, this, [this, up] { editor_->clickBrightnessKey(up); });
    }
    brightnessText_ = new QLabel(row);
    brightnessText_->setObjectName(id(1542));
    brightnessText_->setAlignment(Qt::AlignCenter);
    brightnessText_->setMinimumWidth(48);
    brightnessText_->setFrameShape(QFrame::StyledPanel);

    editingHint_ = new QLabel(row);
    editingHint_->setObjectName(QStringLiteral("editingHint"));

    allOn_ = new QPushButton(QStringLiteral("全开"), row);
    allOn_->setObjectName(id(1543));
    allOff_ = new QPushButton(QStringLiteral("全关"), row);
    allOff_->setObjectName(id(1544));
    connect(allOn_, &QPushButton::clicked, this, [this] { editor_->pressAllOn(); });
    connect(allOff_, &QPushButton::clicked, this, [this] { editor_->pressAllOff(); });

    layout->addWidget(programming_);
    layout->addWidget(test_);
    layout->addSpacing(24);
    layout->addWidget(brightnessUp_);
    layout->addWidget(brightnessDown_);
    layout->addWidget(brightnessText_);
    layout->addSpacing(16);
    layout->addWidget(editingHint_, 1);
    layout->addWidget(allOn_);
    layout->addWidget(allOff_);
    return row;
}

QWidget* CDlgLightScene::buildCircuits()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    for (int c = 1; c <= kCircuitCount; ++c) {
        const int column = c - 1;
        auto* name = new QLabel(QStringLiteral("灯%1").arg(c), box);
        name->setAlignment(Qt::AlignCenter);
        // Circuits count from 1 and the array from 0, so circuit 12 is circuits_[11]. Object names
        // count from 1 too: for circuit 12 they are 20212, 20241 and 20282.
        CircuitControls& controls = circuits_[column];
        controls.state = new QComboBox(box);
        controls.state->setObjectName(id(20200 + c));
        // The order of these entries is part of the data mapping: the entry number goes straight
        // to setCircuitState, and showLightRecord finds the entry as the code minus kCircuitOn.
        // Reordering the captions would show and set the wrong states.
        controls.state->addItems({QStringLiteral("开"), QStringLiteral("关"), QStringLiteral("保持")});
        controls.slider = new QSlider(Qt::Vertical, box);
        controls.slider->setObjectName(id(20229 + c));
        controls.slider->setRange(0, scene_brightness::kMax);
        controls.slider->setTickInterval(2);
        controls.slider->setTickPosition(QSlider::TicksRight);
        controls.slider->setMinimumHeight(100);
        controls.brightness = brightnessListCombo(box);
        controls.brightness->setObjectName(id(20270 + c));

        grid->addWidget(name, 0, column);
        grid->addWidget(controls.state, 1, column);
        grid->addWidget(controls.slider, 2, column, Qt::AlignHCenter);
        grid->addWidget(controls.brightness, 3, column);
        if (isSwitchedCircuit(c)) {
            // Switched circuits have no brightness.
            controls.slider->setEnabled(false);
            controls.brightness->setEnabled(false);
        }
        // Must follow the creation of the three controls, since connectCircuit takes their
        // pointers from circuits_.
        connectCircuit(c);
    }
    resetCircuits();
    return box;
}

void CDlgLightScene::connectCircuit(int circuit)
{
    const CircuitControls& controls = circuits_[circuit - 1];
    connect(controls.state, &QComboBox::activated, this,
            [this, circuit](int entry) { editor_->setCircuitState(circuit, entry); });
    // Switched circuits are connected by their state list alone; their slider and brightness list
    // have no handlers.
    if (!isDimmableCircuit(circuit))
        return;
    QComboBox* combo = controls.brightness;
    QSlider* slider = controls.slider;
    // While the handle is dragged only the list follows, as a preview. The editor hears one
    // brightness on release instead of one for each step of the drag.
    connect(slider, &QSlider::sliderMoved, this, [combo, slider] {
        selectEntry(combo, scene_brightness::circuitComboEntryAt(circuitPosition(slider)));
    });
    connect(slider, &QSlider::sliderReleased, this, [this, circuit] { commitCircuitSlider(circuit); });
    connect(slider, &QSlider::actionTriggered, this, [this, circuit, slider] {
        // Keyboard, wheel (a move with the handle not held) and clicks beside the handle end
        // at once; drags end on release.
        if (!slider->isSliderDown())
            commitCircuitSlider(circuit);
    });
    connect(combo, &QComboBox::activated, this, [this, circuit](int entry) {
        editor_->setCircuitBrightness(circuit, scene_brightness::brightnessForComboEntry(entry));
    });
}

// Gives the page's position, not Qt's value: a slider at full brightness returns kMax - kMax,
// which is 0. Circuits are numbered from 1.
int CDlgLightScene::circuitSliderPosition(int circuit) const
{
    return circuitPosition(circuits_.at(circuit - 1).slider);
}

// Common end of drags, key presses, wheel steps and clicks beside the handle. The list entry is
// derived from the converted brightness, not from the raw position, so it goes by the same number
// that the editor receives.
void CDlgLightScene::commitCircuitSlider(int circuit)
{
    const CircuitControls& controls = circuits_[circuit - 1];
    const int brightness = scene_brightness::circuitBrightnessAt(circuitPosition(controls.slider));
    selectEntry(controls.brightness, scene_brightness::comboEntryFor(brightness));
    editor_->setCircuitBrightness(circuit, brightness);
}

QWidget* CDlgLightScene::buildGlobal()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);

    globalSlider_ = new QSlider(Qt::Horizontal, box);
    globalSlider_->setObjectName(id(1132));
    globalSlider_->setRange(0, scene_brightness::kMax);
    globalSlider_->setMinimumWidth(100);
    globalCombo_ = brightnessListCombo(box);
    globalCombo_->setObjectName(id(1133));
    auto* globalRow = new QHBoxLayout;
    globalRow->addWidget(globalSlider_, 1);
    globalRow->addWidget(globalCombo_);
    grid->addWidget(new QLabel(QStringLiteral("全局亮度"), box), 0, 0);
    grid->addLayout(globalRow, 0, 1);

    // Unlike the circuit sliders, this one is horizontal and its position goes to the conversion
    // directly, with no complement taken. The signal passes the position, so nothing has to be
    // read from the slider.
    connect(globalSlider_, &QSlider::sliderMoved, this,
            [this](int position) { selectEntry(globalCombo_, scene_brightness::globalComboEntryAt(position)); });
    connect(globalSlider_, &QSlider::sliderReleased, this, &CDlgLightScene::commitGlobalSlider);
    connect(globalSlider_, &QSlider::actionTriggered, this, [this] {
        if (!globalSlider_->isSliderDown())
            commitGlobalSlider();
    });
    connect(globalCombo_, &QComboBox::activated, this, [this](int entry) {
        editor_->setGlobalBrightness(scene_brightness::brightnessForComboEntry(entry));
    });

    switchFixed_ = new QRadioButton(QStringLiteral("固定"), box);
    switchFixed_->setObjectName(id(1421));
    switchSwitch_ = new QRadioButton(QStringLiteral("开关"), box);
    switchSwitch_->setObjectName(id(1422));
    brightnessFixed_ = new QRadioButton(QStringLiteral("固定"), box);
    brightnessFixed_->setObjectName(id(1423));
    brightnessInherit_ = new QRadioButton(QStringLiteral("继承"), box);
    brightnessInherit_->setObjectName(id(1424));
    exclusivePair(this, switchFixed_, switchSwitch_);
    exclusivePair(this, brightnessFixed_, brightnessInherit_);
    // clicked is used instead of toggled because showLightRecord checks these buttons from code,
    // which would raise toggled and send the shown mode back. A click on the button already chosen
    // still calls the editor.
    connect(switchFixed_, &QRadioButton::clicked, this, [this] { editor_->setSwitchModeFixed(true); });
    connect(switchSwitch_, &QRadioButton::clicked, this, [this] { editor_->setSwitchModeFixed(false); });
    connect(brightnessFixed_, &QRadioButton::clicked, this, [this] { editor_->setBrightnessModeFixed(true); });
    connect(brightnessInherit_, &QRadioButton::clicked, this, [this] { editor_->setBrightnessModeFixed(false); });

    auto* switchRow = new QHBoxLayout;
    switchRow->addWidget(switchFixed_);
    switchRow->addWidget(switchSwitch_);
    switchRow->addStretch(1);
    auto* brightnessRow = new QHBoxLayout;
    brightnessRow->addWidget(brightnessFixed_);
    brightnessRow->addWidget(brightnessInherit_);
    brightnessRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("开关模式"), box), 1, 0);
    grid->addLayout(switchRow, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("亮度模式"), box), 2, 0);
    grid->addLayout(brightnessRow, 2, 1);

    // applyEnabling switches everything in this list together. An edit control left out of it
    // would stay enabled offline, in test mode and with no scene chosen.
    editControls_ << globalSlider_ << globalCombo_ << switchFixed_ << switchSwitch_ << brightnessFixed_
                  << brightnessInherit_;
    return box;
}

void CDlgLightScene::commitGlobalSlider()
{
    // Reads sliderPosition, since value still holds the old number when this runs from
    // actionTriggered.
    const int brightness = scene_brightness::globalBrightnessAt(globalSlider_->sliderPosition());
    selectEntry(globalCombo_, scene_brightness::comboEntryFor(brightness));
    editor_->setGlobalBrightness(brightness);
}

QWidget* CDlgLightScene::buildCopy()
{
    auto* box = new QGroupBox(this);
    auto* layout = new QHBoxLayout(box);
    layout->setSpacing(4);
    sourceCombo_ = new QComboBox(box);
    sourceCombo_->setObjectName(id(1134));
    sourceCombo_->setMinimumWidth(70);
    sourceCombo_->setMaxVisibleItems(12);
    copy_ = new QPushButton(QStringLiteral("复制到当前"), box);
    copy_->setObjectName(id(1135));
    connect(copy_, &QPushButton::clicked, this, &CDlgLightScene::copyToCurrent);
    layout->addWidget(new QLabel(QStringLiteral("源场景："), box));
    layout->addWidget(sourceCombo_);
    layout->addWidget(copy_);
    layout->addStretch(1);
    editControls_ << sourceCombo_ << copy_;
    return box;
}

// Four settings are lists filled from SceneFunctionSettings, which fixes both the number of
// entries and the value behind each one. The fifth, continuation, has two states and is a pair of
// radio buttons.
QWidget* CDlgLightScene::buildFunctions()
{
    auto* box = new QGroupBox(this);
    auto* layout = new QHBoxLayout(box);

    struct FunctionCombo {
        FunctionField field;
        int identifier;
        const char* label;
    };
    const FunctionCombo combos[] = {
        {FunctionField::BassMode, 1425, "低音声控模式"},
        {FunctionField::EffectMode, 1426, "效果灯模式"},
        {FunctionField::ShakeMode, 1427, "摇麦模式"},
        {FunctionField::ShakeInterval, 1428, "摇麦触发间隔(秒)"},
    };
    for (const FunctionCombo& f : combos) {
        auto* combo = new QComboBox(box);
        combo->setObjectName(id(f.identifier));
        combo->setMaxVisibleItems(12);
        const int entries = SceneFunctionSettings::entryCount(f.field);
        for (int entry = 0; entry < entries; ++entry) {
            const std::uint8_t value = SceneFunctionSettings::valueForEntry(f.field, entry);
            // The interval is tested first because its values are plain numbers of seconds: one
            // equal to 0 or to kFunctionHold must appear as a number, not as a word. For the other
            // fields those two values get their captions before the general cases.
            if (f.field == FunctionField::ShakeInterval)
                combo->addItem(QString::number(value));
            else if (value == 0)
                combo->addItem(QStringLiteral("关"));
            else if (value == kFunctionHold)
                combo->addItem(QStringLiteral("保持"));
            else if (f.field == FunctionField::ShakeMode)
                combo->addItem(QStringLiteral("摇麦%1").arg(value));
            else
                combo->addItem(QString::number(value));
        }
        // A copy is captured because f refers to an array local to this method, which no longer
        // exists when the user picks an entry.
        const FunctionField field = f.field;
        connect(combo, &QComboBox::activated, this, [this, field](int entry) {
            editor_->setFunction(field, SceneFunctionSettings::valueForEntry(field, entry));
        });
        // The field's number is the array index, so the numbers of these four fields must stay
        // within functionCombos_.
        functionCombos_[int(f.field)] = combo;
        layout->addWidget(new QLabel(QString::fromUtf8(f.label), box));
        layout->addWidget(combo);
        layout->addSpacing(10);
        editControls_ << combo;
    }

    continuationOn_ = new QRadioButton(QStringLiteral("开"), box);
    continuationOn_->setObjectName(id(1429));
    continuationOff_ = new QRadioButton(QStringLiteral("关"), box);
    continuationOff_->setObjectName(id(1430));
    exclusivePair(this, continuationOn_, continuationOff_);
    // Gives the pair a definite state before any settings arrive. setChecked does not raise
    // clicked, so this does not count as an edit.
    continuationOff_->setChecked(true);
    connect(continuationOn_, &QRadioButton::clicked, this,
            [this] { editor_->setFunction(FunctionField::ShakeContinuation, 1); });
    connect(continuationOff_, &QRadioButton::clicked, this,
            [this] { editor_->setFunction(FunctionField::ShakeContinuation, 0); });
    layout->addWidget(new QLabel(QStringLiteral("摇麦延续开关"), box));
    layout->addWidget(continuationOn_);
    layout->addWidget(continuationOff_);
    layout->addStretch(1);
    editControls_ << continuationOn_ << continuationOff_;
    return box;
}

// Callers must expect null for ShakeContinuation, which has no list.
QComboBox* CDlgLightScene::functionCombo(FunctionField field) const
{
    return field == FunctionField::ShakeContinuation ? nullptr : functionCombos_[int(field)];
}

void CDlgLightScene::requestCurrentScene()
{
    editor_->showPage();
}

// A scene number without a button finds null in the map, so the old mark is cleared and no new one
// is set. highlighted_ must be updated between the two steps, or the next call would clear the
// wrong button.
void CDlgLightScene::highlight(int scene)
{
    // Only the buttons whose colour changes are repainted.
    if (SceneButton* old = sceneButtons_.value(highlighted_))
        old->setSelected(false);
    highlighted_ = scene;
    if (SceneButton* now = sceneButtons_.value(scene))
        now->setSelected(true);
}

void CDlgLightScene::rebuildSourceList(int scene)
{
    // Read before clear() empties the list. The scene number is kept instead of the index because
    // the same scene can stand at another index in the new list; -1 means nothing was selected.
    const int previous = sourceCombo_->currentIndex() >= 0 ? sourceCombo_->currentText().toInt() : -1;
    const QList<int> sources = scene_numbering::sourceScenes(scene);
    sourceCombo_->clear();
    for (int source : sources)
        sourceCombo_->addItem(QString::number(source), source);
    // Adding the first item to an empty list makes Qt select it, so the selection is set
    // explicitly after filling.
    sourceCombo_->setCurrentIndex(scene_numbering::sourceSelectionAfterRebuild(sources, previous));
}

// The brightness keys and their reading are shown in test mode only, while the editing controls
// stay visible and are merely disabled.
void CDlgLightScene::applyMode(bool test)
{
    applyEnabling();
    brightnessUp_->setVisible(test);
    brightnessDown_->setVisible(test);
    brightnessText_->setVisible(test);
}

void CDlgLightScene::applyEnabling()
{
    // Edits go to the scene on show; with none, the editor would drop them, so the controls
    // say so by being disabled and the hint says why.
    // Offline an edit would go nowhere and be lost without a word.
    const bool connected = link_.isConnected();
    const bool test = editor_->testMode();
    const int scene = editor_->currentScene();
    // All three conditions are needed: a connection, programming mode and a valid current scene.
    // The all-on and all-off buttons depend on the connection alone, so they also work in test
    // mode.
    const bool editable = connected && !test && scene_numbering::isScene(scene);
    for (QWidget* control : editControls_)
        control->setEnabled(editable);
    applyCircuitEnabling(editable);
    connection_controls::enableWhenConnected({allOn_, allOff_}, connected);
    // The first reason that applies is shown, so test mode while offline gives the connection
    // text. Once the first two branches are passed, not editable can only mean that no valid scene
    // is chosen.
    if (!connected)
        editingHint_->setText(QStringLiteral("未连接控制器，不能编辑场景。") + page_texts::needsConnection());
    else if (test)
        editingHint_->setText(QStringLiteral("场景测试：点击场景按钮触发场景，此时不能编辑。"));
    else if (!editable)
        editingHint_->setText(QStringLiteral("请先点击一个场景按钮，再编辑该场景。"));
    else
        editingHint_->setText(QStringLiteral("正在编辑：场景%1").arg(scene));
}

void CDlgLightScene::applyCircuitEnabling(bool editable)
{
    // With an unknown model the flags keep their last values: all usable at the start, or the
    // answer of the last known model.
    const CircuitAvailability circuits = editor_->circuits();
    if (circuits.knownModel)
        for (int c = 1; c <= kCircuitCount; ++c)
            circuitUsable_[c - 1] = editor_->circuitEditable(c);
    // Two tests combine here. A usable circuit 3 gets its state list but no brightness controls,
    // because only 9 to 12 pass isDimmableCircuit; a usable circuit 9 gets all three. When the
    // page is not editable, every circuit is disabled.
    for (int c = 1; c <= kCircuitCount; ++c) {
        const CircuitControls& controls = circuits_[c - 1];
        const bool usable = editable && circuitUsable_[c - 1];
        controls.state->setEnabled(usable);
        controls.slider->setEnabled(usable && isDimmableCircuit(c));
        controls.brightness->setEnabled(usable && isDimmableCircuit(c));
    }
}

// Both lists go to their first entry, and position kMax puts the slider value at kMax - kMax, or
// 0, the bottom. None of these setters raises a signal that calls the editor, so a reset is
// display only.
void CDlgLightScene::resetCircuits()
{
    for (CircuitControls& controls : circuits_) {
        controls.state->setCurrentIndex(0);
        setCircuitPosition(controls.slider, scene_brightness::kMax);
        controls.brightness->setCurrentIndex(0);
    }
}

// Copies the record onto the controls field by field. A value that is missing or not valid leaves
// its control unchanged, so a partly filled record can be shown without disturbing the rest.
void CDlgLightScene::showLightRecord()
{
    const LightSceneRecord& record = editor_->lightRecord();
    const int dimmable = editor_->circuits().dimmableCount;
    // The code kCircuitOn becomes entry 0, the next code entry 1 and the one after it entry 2. The
    // validity check comes first because the index is not checked again before it is set.
    auto showState = [](QComboBox* combo, std::optional<std::uint8_t> code) {
        if (code && LightSceneRecord::isValid(LightField::SwitchedState, *code))
            combo->setCurrentIndex(*code - kCircuitOn);
    };
    for (int i = 0; i < kSwitchedCircuits; ++i)
        showState(circuits_[i].state, record.value(LightField::SwitchedState, i, dimmable));
    // Dimmable circuits start at index 8 of circuits_, so k = 1 is index 9, labelled 灯10. A model
    // with no dimmable circuits skips the loop.
    for (int k = 0; k < dimmable; ++k) {
        const CircuitControls& controls = circuits_[kFirstDimmableCircuit - 1 + k];
        showState(controls.state, record.value(LightField::DimmableState, k, dimmable));
        const std::optional<std::uint8_t> brightness = record.value(LightField::DimmableBrightness, k, dimmable);
        if (brightness && LightSceneRecord::isValid(LightField::DimmableBrightness, *brightness)) {
            // The brightness is first turned into a page position and then complemented by
            // setCircuitPosition, the reverse of the path taken in commitCircuitSlider.
            setCircuitPosition(controls.slider, scene_brightness::circuitPositionFor(*brightness));
            selectEntry(controls.brightness, scene_brightness::comboEntryFor(*brightness));
        }
    }
    const std::optional<std::uint8_t> global = record.value(LightField::GlobalBrightness, 0, dimmable);
    if (global && LightSceneRecord::isValid(LightField::GlobalBrightness, *global)) {
        globalSlider_->setValue(*global);
        selectEntry(globalCombo_, scene_brightness::comboEntryFor(*global));
    }
    // An empty optional equals neither 1 nor 0, so an absent mode changes nothing, as does any
    // other number. Checking one button clears its partner through their group.
    auto showMode = [](QRadioButton* fixed, QRadioButton* other, std::optional<std::uint8_t> mode) {
        if (mode == 1)
            fixed->setChecked(true);
        else if (mode == 0)
            other->setChecked(true);
    };
    showMode(switchFixed_, switchSwitch_, record.value(LightField::SwitchMode, 0, dimmable));
    showMode(brightnessFixed_, brightnessInherit_, record.value(LightField::BrightnessMode, 0, dimmable));
}

void CDlgLightScene::showFunctionSettings()
{
    const SceneFunctionSettings& settings = editor_->functionSettings();
    for (FunctionField field : {FunctionField::BassMode, FunctionField::EffectMode, FunctionField::ShakeMode,
                                FunctionField::ShakeInterval}) {
        // A value that matches no entry leaves the list on its earlier selection.
        if (const std::optional<int> entry = SceneFunctionSettings::entryForValue(field, settings.value(field)))
            selectEntry(functionCombos_[int(field)], *entry);
    }
    // Unlike the lists, this pair takes a definite state each time: 1 shows as on, and anything
    // else as off.
    if (settings.value(FunctionField::ShakeContinuation) == 1)
        continuationOn_->setChecked(true);
    else
        continuationOff_->setChecked(true);
}

// Checks run from cheapest to the question, so the user is asked only when both a source and a
// valid current scene exist. Declining returns before the editor is called.
void CDlgLightScene::copyToCurrent()
{
    if (sourceCombo_->currentIndex() < 0) {
        tell(QStringLiteral("请选择源场景."));
        return;
    }
    if (!scene_numbering::isScene(editor_->currentScene()))
        return;
    const QString source = sourceCombo_->currentText();
    if (!askYesNo(QStringLiteral("确定要复制源场景%1到当前场景吗？").arg(source)))
        return;
    // The number comes from the item data stored by rebuildSourceList; the visible text serves
    // only for the question.
    editor_->copyFrom(sourceCombo_->currentData().toInt());
}

void CDlgLightScene::tell(const QString& text)
{
    prompts_.tell(text, QStringLiteral("提示"));
}

bool CDlgLightScene::askYesNo(const QString& text)
{
    return prompts_.ask(text);
}
