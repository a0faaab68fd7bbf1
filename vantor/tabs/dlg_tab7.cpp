/*
 * Lays out 27 channel sliders and, for each record shown, disables the ones the fixture lacks.
 * Creation order ties the parts together: a slider's position in rows_ is also the index used by
 * the header's accessors and by the usable flags in fill().
 */
#include "vantor/tabs/dlg_tab7.h"

#include "vantor/tabs/fixture_enabling.h"

#include <QGridLayout>
#include <QVBoxLayout>

using tab_records::Name;

CDlgTab7::CDlgTab7(const EffectTabCall& call) : EffectTabBase(call, tab_records::kOther)
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    const char* fixed[] = {"光圈", "雾化", "变焦", "缩放", "棱镜", "棱镜自转", "灯具复位"};
    constexpr int kRowsPerColumn = 10;
    int i = 0;
    // Each slider takes three grid columns (label, slider, edit) and a column holds ten rows: i =
    // 13 lands in row 3 at column 3. The field index counts from 1, so custom channel 1 is
    // rows_[7].
    const auto place = [&](const QString& label, Name name, int index) {
        rows_[size_t(i)] = &addSlider(grid, i % kRowsPerColumn, (i / kRowsPerColumn) * 3, label, name, index, 0, 255);
        ++i;
    };
    for (int k = 1; k <= 7; ++k)
        place(QString::fromUtf8(fixed[k - 1]), Name::Fixed, k);
    for (int k = 1; k <= 10; ++k)
        place(QStringLiteral("自定义通道%1").arg(k), Name::Custom, k);
    for (int k = 1; k <= 10; ++k)
        place(QStringLiteral("自选颜色%1").arg(k), Name::Colour, k);
    for (int column : {1, 4, 7})
        grid->setColumnStretch(column, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addEnableRadios());
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(addPreviewButtons());
}

void CDlgTab7::fill(const QByteArray& record)
{
    // Runs first, because it would overwrite the zeros set below.
    EffectTabBase::fill(record);
    const auto usable = fixture_enabling::otherSliders(record);
    for (int k = 0; k < kSliders; ++k)
        setFixtureHas(*rows_[size_t(k)], usable[size_t(k)]);
}
