/*
 * Edits one of three colour records: the R, G and B levels, the gradient, the fade choice, the
 * automatic channels, and the split and timing fields. The base binds the sliders, the split combo
 * and its reverse box. The gradient list, the fade pair and the automatic boxes are handled here,
 * with their own writes on user signals and their own part of fill(). The gradient list follows
 * the model's colour figure names, and its index serves both as the stored type and as the number
 * handed to the figure dialog.
 */
#include "vantor/tabs/dlg_tab4.h"

#include "vantor/figure/dlg_show_graph.h"
#include "vantor/model/data_model.h"
#include "vantor/page/user_prompts.h"
#include "vantor/tabs/figure_lists.h"
#include "vantor/tabs/tab_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using tab_records::Name;

namespace {
// One bit per box in the single AutoMask field: R and B ticked give 0x80 | 0x20 = 0xA0.
constexpr int kAutoBits[] = {0x80, 0x40, 0x20};  // R, G, B
}

// Tab numbers outside 1-3 are clamped: 0 opens the first record and 5 the third, kRgb1 + 2.
CDlgTab4::CDlgTab4(const EffectTabCall& call)
    : EffectTabBase(call, std::uint8_t(tab_records::kRgb1 + std::clamp(call.tab.number, 1, 3) - 1))
{
    auto* grid = new QGridLayout;
    addSlider(grid, 0, 0, QStringLiteral("R"), Name::Red, 0, 0, 255);
    addSlider(grid, 1, 0, QStringLiteral("G"), Name::Green, 0, 0, 255);
    addSlider(grid, 2, 0, QStringLiteral("B"), Name::Blue, 0, 0, 255);

    gradient_ = new QComboBox(this);
    gradient_->setMaxVisibleItems(20);
    rebuildGradientList();
    // The rebuild restores the index it found, which is -1 on a new combo, so the first entry is
    // chosen here.
    gradient_->setCurrentIndex(0);
    addLinkControl(gradient_);
    gradientButton_ = new QPushButton(QStringLiteral("渐变类型"), this);
    grid->addWidget(gradientButton_, 3, 0);
    grid->addWidget(gradient_, 3, 1, 1, 2);

    fade_ = new QCheckBox(QStringLiteral("渐变"), this);
    hardCut_ = new QCheckBox(QStringLiteral("硬切"), this);
    hardCut_->setChecked(true);
    addLinkControl(fade_);
    addLinkControl(hardCut_);
    auto* cut = new QHBoxLayout;
    cut->addWidget(fade_);
    cut->addWidget(hardCut_);
    cut->addSpacing(24);
    cut->addWidget(new QLabel(QStringLiteral("参与自动"), this));
    const QString colours[] = {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B")};
    for (int i = 0; i < 3; ++i) {
        auto_[size_t(i)] = new QCheckBox(colours[i], this);
        addLinkControl(auto_[size_t(i)]);
        cut->addWidget(auto_[size_t(i)]);
        // The three boxes share one field, so a click on one of them writes the whole mask.
        connect(auto_[size_t(i)], &QCheckBox::clicked, this, [this] { editField(Name::AutoMask, 0, autoMask()); });
    }
    cut->addStretch();
    grid->addLayout(cut, 4, 0, 1, 3);
    addSlider(grid, 5, 0, QStringLiteral("渐变速度"), Name::GradientSpeed, 0, 0, 100);
    grid->addWidget(new QLabel(QStringLiteral("拆分"), this), 6, 0);
    auto* splitRow = new QHBoxLayout;
    splitRow->addWidget(addCombo(tab_controls::splitItems(), Name::Split, tab_controls::kFirstSplit));
    splitRow->addWidget(addCheck(QStringLiteral("拆分反向"), Name::SplitReverse));
    splitRow->addStretch();
    grid->addLayout(splitRow, 6, 1, 1, 2);
    addSlider(grid, 7, 0, QStringLiteral("时差(秒)"), Name::TimeDifference, 0, 0, tab_controls::kMostTenths,
              Unit::Tenths);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addEnableRadios());
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(addPreviewButtons());

    // "渐变" and "硬切" exclude each other: either box decides the one fade byte.
    connect(fade_, &QCheckBox::clicked, this, [this](bool on) {
        hardCut_->setChecked(!on);
        editField(Name::Fade, 0, on ? 1 : 0);
    });
    // setChecked() does not emit clicked, so the partner box changes without a second write.
    // Unticking "硬切" ticks "渐变" and writes 1, which leaves exactly one of the two ticked.
    connect(hardCut_, &QCheckBox::clicked, this, [this](bool on) {
        fade_->setChecked(!on);
        editField(Name::Fade, 0, on ? 0 : 1);
    });
    connect(gradient_, &QComboBox::activated, this, [this](int type) { editField(Name::GradientType, 0, type); });
    connect(&context_.model, &CDataModel::figureNamesChanged, this, [this](FigureTable table) {
        if (table == FigureTable::Colour)
            rebuildGradientList();
    });
    connect(gradientButton_, &QPushButton::clicked, this, &CDlgTab4::openGradient);
    addLinkControl(gradientButton_);
}

void CDlgTab4::rebuildGradientList()
{
    // Read before clear(), which drops the selection. If index 12 was chosen and the new list has
    // 10 entries, the combo ends at -1, which openGradient() treats as nothing to open.
    const int kept = gradient_->currentIndex();
    const QSignalBlocker block(gradient_);
    gradient_->clear();
    gradient_->addItems(figure_lists::gradientEntries(context_.model.figureNames(FigureTable::Colour)));
    gradient_->setCurrentIndex(kept < gradient_->count() ? kept : -1);
}

void CDlgTab4::openGradient()
{
    const int type = gradient_->currentIndex();
    if (type < 0)
        return;
    // The system gradients come first in the list, so one comparison keeps them out of the figure
    // dialog.
    if (type <= figure_lists::kLastSystemGradient) {
        context_.prompts.tell(QStringLiteral("此类型为系统保留渐变类型，不允许查看及修改。"), QStringLiteral("提示"));
        return;
    }
    openFigureDialog(context_, FigureTable::Colour, address().mode, type, this);
}

int CDlgTab4::autoMask() const
{
    int mask = 0;
    for (int i = 0; i < 3; ++i)
        if (auto_[size_t(i)]->isChecked())
            mask |= kAutoBits[i];
    return mask;
}

void CDlgTab4::fill(const QByteArray& record)
{
    EffectTabBase::fill(record);
    // A type past the end of the list leaves the combo without a selection.
    if (const auto type = tab_records::valueOf(record, layout(), Name::GradientType))
        gradient_->setCurrentIndex(*type);
    if (const auto fade = tab_records::valueOf(record, layout(), Name::Fade)) {
        // Only 1 means fade; other values show as a hard cut, so the pair stays exclusive whatever
        // the record holds.
        fade_->setChecked(*fade == 1);
        hardCut_->setChecked(*fade != 1);
    }
    if (const auto mask = tab_records::valueOf(record, layout(), Name::AutoMask))
        for (int i = 0; i < 3; ++i)
            auto_[size_t(i)]->setChecked(*mask & kAutoBits[i]);
}
