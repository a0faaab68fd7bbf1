/*
 * Edits three dimming levels, each a slider with a box in front that switches the level on or off.
 * A click on a box writes either the slider's value or 255 through the base's editField(), and an
 * incoming record drives the boxes the other way through fill(). Both paths go through
 * showLevel(), which keeps a slider usable only while its box is ticked.
 */
#include "vantor/tabs/dlg_tab2.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

using tab_records::Name;

namespace {
constexpr Name kLevels[] = {Name::Brightness, Name::Shutter, Name::Strobe};
// Lies outside the sliders' 0-100 range, so it cannot be mistaken for a level.
constexpr int kCleared = 255;
}  // namespace

CDlgTab2::CDlgTab2(const EffectTabCall& call)
    : EffectTabBase(call, std::uint8_t(tab_records::kDimming1 + (call.tab.number == 2 ? 1 : 0)))
{
    auto* grid = new QGridLayout;
    const QString names[] = {QStringLiteral("亮度"), QStringLiteral("光闸"), QStringLiteral("频闪")};
    for (int i = 0; i < 3; ++i) {
        rows_[size_t(i)] = &addSlider(grid, i, 1, QString(), kLevels[i], 0, 0, 100);
        // The box stands in front of its slider and says what it is.
        boxes_[size_t(i)] = new QCheckBox(names[i], this);
        boxes_[size_t(i)]->setChecked(true);
        grid->addWidget(boxes_[size_t(i)], i, 0);
        addLinkControl(boxes_[size_t(i)]);
        // setChecked() does not emit clicked, so fill() writes nothing back. With the slider at
        // 40, ticking writes 40 and unticking writes 255.
        connect(boxes_[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            showLevel(i, on);
            editField(kLevels[i], 0, on ? rows_[size_t(i)]->slider->value() : kCleared);
        });
    }
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addEnableRadios());
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(addPreviewButtons());
}

void CDlgTab2::showLevel(int i, bool on)
{
    setUnusable(*rows_[size_t(i)], on ? QString() : QStringLiteral("勾选“%1”后可调节").arg(boxes_[size_t(i)]->text()));
}

void CDlgTab2::fill(const QByteArray& record)
{
    EffectTabBase::fill(record);
    for (int i = 0; i < 3; ++i) {
        // A field the record does not yield leaves its box and row as they were.
        const std::optional<int> value = tab_records::valueOf(record, layout(), kLevels[i]);
        if (!value)
            continue;
        boxes_[size_t(i)]->setChecked(*value != kCleared);
        showLevel(i, *value != kCleared);
    }
}
