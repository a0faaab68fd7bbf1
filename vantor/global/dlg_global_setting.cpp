/*
 * Builds the page with the controller-wide settings, the device information and the buttons that
 * start the light tests. A choice in a combo goes to GlobalSettingsEditor as field and index; the
 * editor's signals come back through showSettings() and showInformation(), which redraw from its
 * state. The DMX and effect channel tests have their own objects here and a dialog that works on
 * them, while the group test dialog sends its frames itself. When the link drops, the editor and
 * both test objects are told, and applyConnection() then disables the controls and shows a hint.
 */
#include "vantor/global/dlg_global_setting.h"

#include "vantor/global/dlg_dimming.h"
#include "vantor/global/dlg_global_setting_channel_testing.h"
#include "vantor/global/dlg_global_setting_effect_light_test.h"
#include "vantor/global/dlg_global_setting_effect_light_test2.h"
#include "vantor/link/link_status.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/page_texts.h"

#include "controls/wheel_policy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The last number is included, so numbers(3) gives 0, 1, 2, 3 and the index of an entry equals the
// interval it shows.
QStringList numbers(int last)
{
    QStringList list;
    for (int i = 0; i <= last; ++i)
        list << QString::number(i);
    return list;
}

}  // namespace

CDlgBase* makeGlobalSettingPage(PageContext& context, QWidget* parent)
{
    return new CDlgGlobalSetting(context, parent);
}

CDlgGlobalSetting::CDlgGlobalSetting(PageContext& context, QWidget* parent)
    : CDlgBase(parent),
      editor_(std::make_unique<GlobalSettingsEditor>(context.sender, context.scheduler,
                                                     [&link = context.link] { return link.modelCode(); }))
{
    setObjectName(QStringLiteral("328"));
    editor_->attach(context.dispatcher);
    const auto modelCode = [&link = context.link] { return link.modelCode(); };
    // The test object is a child of the page and not of the dialog, which only gets a reference;
    // it lives on between openings.
    auto* dmxTest = new DmxChannelTest(context.sender, context.scheduler, modelCode, this);
    dmxTest->attach(context.dispatcher);
    dmxDialog_ = new CDlgGlobalSettingChannelTesting(*dmxTest, this);
    groupDialog_ = new CDlgGlobalSettingEffectLightTest(context.sender, context.model, modelCode, this);
    auto* channelTest = new EffectChannelTest(context.sender, context.scheduler, modelCode, this);
    channelTest->attach(context.dispatcher);
    channelDialog_ = new CDlgGlobalSettingEffectLightTest2(*channelTest, this);

    // setField() receives the position of an item in its list, so the order of items decides which
    // setting is chosen. Each field needs a row, because showSettings() uses the combo of each
    // one.
    const struct {
        GlobalSettings::Field field;
        const char* caption;
        QStringList items;
        const char* unit;
    } rows[] = {
        {GlobalSettings::Rate, "串口波特率:", {QStringLiteral("4800"), QStringLiteral("9600")}, ""},
        {GlobalSettings::Protocol, "灯光协议类型:", {QStringLiteral("Kelvo"), QStringLiteral("S Y"), QStringLiteral("K-250")}, ""},
        {GlobalSettings::ByteInterval, "字节间隔：", numbers(GlobalSettings::kLongestInterval), "（微秒）"},
        {GlobalSettings::FrameInterval, "帧包间隔：", numbers(GlobalSettings::kLongestInterval), "（毫秒）"},
        {GlobalSettings::ShakeScene1, "摇麦场景1模式", {QStringLiteral("单次"), QStringLiteral("循环")}, ""},
        {GlobalSettings::ShakeScene2, "摇麦场景2模式", {QStringLiteral("单次"), QStringLiteral("循环")}, ""},
    };
    // Runs parallel to rows: entry i names the group box of row i. Rows for the same box must be
    // neighbours, as only the current title is compared.
    const char* boxes[] = {"波特率", "协议类型", "DMX512频率设置", "DMX512频率设置", "摇麦参数设置", "摇麦参数设置"};
    auto* settings = new QGridLayout;
    QGroupBox* box = nullptr;
    QGridLayout* inBox = nullptr;
    int boxRow = 0;
    int boxCount = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // A new box starts when the title changes. The six rows thus give four boxes, placed two
        // to a row at (0,0), (0,1), (1,0) and (1,1); boxCount 2, for example, gives 2 / 2 = 1 and
        // 2 % 2 = 0.
        if (!box || box->title() != QString::fromUtf8(boxes[i])) {
            box = new QGroupBox(QString::fromUtf8(boxes[i]), this);
            inBox = new QGridLayout(box);
            boxRow = 0;
            settings->addWidget(box, boxCount / 2, boxCount % 2);
            ++boxCount;
        }
        auto* combo = new QComboBox(box);
        combo->addItems(rows[i].items);
        combo->setMaxVisibleItems(15);
        const GlobalSettings::Field field = rows[i].field;
        // An index below zero means nothing is selected and is not passed on.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, field](int index) {
            if (!filling_ && index >= 0)
                editor_->setField(field, index);
        });
        inBox->addWidget(new QLabel(QString::fromUtf8(rows[i].caption), box), boxRow, 0);
        inBox->addWidget(combo, boxRow, 1);
        inBox->addWidget(new QLabel(QString::fromUtf8(rows[i].unit), box), boxRow, 2);
        inBox->setColumnStretch(3, 1);
        // Stored by field and not by row, so the table can be reordered without breaking the
        // lookups.
        combos_[std::size_t(field)] = combo;
        ++boxRow;
    }

    auto* information = new QGroupBox(QStringLiteral("设备信息"), this);
    auto* informationLayout = new QVBoxLayout(information);
    for (auto& line : lines_) {
        line = new QLabel(information);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        informationLayout->addWidget(line);
    }
    informationLayout->addStretch(1);

    auto* tests = new QGroupBox(QStringLiteral("设备测试"), this);
    auto* testLayout = new QGridLayout(tests);
    ambientOn_ = new QPushButton(QStringLiteral("环境灯全开测试"), tests);
    ambientOff_ = new QPushButton(QStringLiteral("环境灯全关测试"), tests);
    groupTest_ = new QPushButton(QStringLiteral("效果灯组别测试"), tests);
    channelTest_ = new QPushButton(QStringLiteral("效果灯通道测试"), tests);
    dmxTest_ = new QPushButton(QStringLiteral("DMX512通道测试"), tests);
    testLayout->addWidget(ambientOn_, 0, 0);
    testLayout->addWidget(ambientOff_, 0, 1);
    testLayout->addWidget(groupTest_, 1, 0);
    testLayout->addWidget(channelTest_, 1, 1);
    testLayout->addWidget(dmxTest_, 2, 0);
    connect(ambientOn_, &QPushButton::clicked, this, [this] { editor_->testAmbientLight(true); });
    connect(ambientOff_, &QPushButton::clicked, this, [this] { editor_->testAmbientLight(false); });
    connect(groupTest_, &QPushButton::clicked, groupDialog_, &CDlgGlobalSettingEffectLightTest::exec);
    connect(dmxTest_, &QPushButton::clicked, dmxDialog_, &CDlgGlobalSettingChannelTesting::exec);
    connect(channelTest_, &QPushButton::clicked, channelDialog_, &CDlgGlobalSettingEffectLightTest2::exec);

    dimming_ = new QPushButton(QStringLiteral("调光设置"), this);
    // Built anew for each opening and destroyed when exec() returns, unlike the test dialogs,
    // which live as long as the page.
    connect(dimming_, &QPushButton::clicked, this, [this, &context] {
        CDlgDimming dialog(context, this);
        dialog.exec();
    });

    hint_ = new QLabel(this);
    auto* right = new QVBoxLayout;
    right->addWidget(information);
    right->addWidget(tests);
    auto* dimmingRow = new QHBoxLayout;
    dimmingRow->addWidget(dimming_);
    dimmingRow->addStretch(1);
    right->addLayout(dimmingRow);
    auto* columns = new QHBoxLayout;
    columns->addLayout(settings, 3);
    columns->addLayout(right, 2);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addLayout(columns);
    page->addWidget(hint_);
    page->addStretch(1);

    connect(editor_.get(), &GlobalSettingsEditor::settingsChanged, this, &CDlgGlobalSetting::showSettings);
    connect(editor_.get(), &GlobalSettingsEditor::informationChanged, this, &CDlgGlobalSetting::showInformation);
    connect(&context.link, &LinkStatus::connectedChanged, this, [this, dmxTest, channelTest](bool connected) {
        if (!connected) {
            editor_->linkLost();
            dmxTest->linkLost();
            channelTest->linkLost();
        }
        applyConnection(connected);
    });
    // The connections above only cover later changes, so the starting state is drawn by hand.
    showSettings();
    applyConnection(context.link.isConnected());
    wheel_policy::applyTo(this);
    // Enter confirms a value box; it must never press a test button too.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

CDlgGlobalSetting::~CDlgGlobalSetting() = default;

// Every field is rewritten from the editor's state. Without filling_, each combo that changes
// would call setField() and turn a displayed value into an edit.
void CDlgGlobalSetting::showSettings()
{
    const GlobalSettings settings = editor_->settings();
    filling_ = true;
    for (int f = 0; f < GlobalSettings::FieldCount; ++f)
        combos_[std::size_t(f)]->setCurrentIndex(settings.index[std::size_t(f)]);
    filling_ = false;
}

// The editor must supply at least kLines entries, since at() does not accept an index past the
// end. The labels stay empty until the first informationChanged signal.
void CDlgGlobalSetting::showInformation()
{
    const QStringList& lines = editor_->informationLines();
    for (int i = 0; i < DeviceInformationLine::kLines; ++i)
        lines_[std::size_t(i)]->setText(lines.at(i));
}

// Called once at construction and then on each link change, so the controls and the hint switch
// together.
void CDlgGlobalSetting::applyConnection(bool connected)
{
    // Offline a change would go nowhere and the combo would show what the controller never got.
    QList<QWidget*> writing{ambientOn_, ambientOff_, groupTest_, dmxTest_, channelTest_, dimming_};
    for (QComboBox* combo : combos_)
        writing << combo;
    connection_controls::enableWhenConnected(writing, connected);
    // An empty text clears the hint once the link is back.
    hint_->setText(connected ? QString() : QStringLiteral("未连接控制器。") + page_texts::needsConnection());
}
