/*
 * Shows two motion speed sliders, writes them through the base's field editing and, after each
 * record, disables those the fixture has no channel for.
 */
#include "vantor/tabs/dlg_tab6.h"

#include "vantor/tabs/fixture_enabling.h"

#include <QGridLayout>
#include <QVBoxLayout>

using tab_records::Name;

CDlgTab6::CDlgTab6(const EffectTabCall& call) : EffectTabBase(call, tab_records::kSpeed)
{
    auto* grid = new QGridLayout;
    rows_[0] = &addSlider(grid, 0, 0, QStringLiteral("运动速度1"), Name::Speed1, 0, 0, 100);
    rows_[1] = &addSlider(grid, 1, 0, QStringLiteral("运动速度2"), Name::Speed2, 0, 0, 100);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addEnableRadios());
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(addPreviewButtons());
}

void CDlgTab6::fill(const QByteArray& record)
{
    EffectTabBase::fill(record);
    const fixture_enabling::SpeedSliders usable = fixture_enabling::speedSliders(record);
    // Must follow the base fill(), which would otherwise put the record's value back into a row
    // just zeroed and emptied.
    setFixtureHas(*rows_[0], usable.first, Lacking::Empty);
    setFixtureHas(*rows_[1], usable.second, Lacking::Empty);
}
