/*
 * Shows the channels as rows created once up front; changing the count merely shows or hides them.
 * Clicks and type choices leave as signals carrying a channel number from 1, while the arrays
 * count from 0. The owner pushes state back in through setRowType and highlight.
 */
#include "tessary/app/dlg_scroll.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/focused_wheel_only.h"
#include "controls/my_color_button.h"
#include "tessary/fixture/fixture_vocabulary.h"

CDlgScroll::CDlgScroll(QWidget* parent) : QScrollArea(parent)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(3);
    QStringList labels;
    for (int type = ChannelType::kFirst; type <= ChannelType::kLast; ++type)
        labels.append(fixture_vocabulary::channelTypeLabel(type));
    for (int i = 0; i < kRows; ++i) {
        const int channel = i + 1;
        rows_[i] = new QWidget(content);
        auto* row = new QHBoxLayout(rows_[i]);
        row->setContentsMargins(0, 0, 0, 0);
        buttons_[i] = new CMyColorButton(QString::number(channel), rows_[i]);
        // Channel 1 gets "c20001" for its button and "c20201" for its type list.
        buttons_[i]->setObjectName(QStringLiteral("c%1").arg(20000 + channel));
        buttons_[i]->setFixedSize(40, 24);
        buttons_[i]->setFaceColor(QColor::fromRgb(CMyColorButton::kUnselectedFace));
        types_[i] = new QComboBox(rows_[i]);
        types_[i]->setObjectName(QStringLiteral("c%1").arg(20200 + channel));
        types_[i]->addItems(labels);
        // Adding items selects the first one, which would show a type that nobody has chosen.
        types_[i]->setCurrentIndex(-1);
        types_[i]->setMaxVisibleItems(20);
        acceptWheelOnlyWhenFocused(types_[i]);
        row->addWidget(buttons_[i]);
        row->addWidget(types_[i], 1);
        column->addWidget(rows_[i]);
        connect(buttons_[i], &QPushButton::clicked, this, [this, channel] { emit rowClicked(channel); });
        // activated fires for user choices only, so setRowType does not echo back as typeChosen.
        // Position 4 is reported as type 5, which relies on the labels starting at type 1.
        connect(types_[i], &QComboBox::activated, this, [this, channel](int position) { emit typeChosen(channel, position + 1); });
    }
    column->addStretch(1);
    setWidget(content);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(10);
    showRows(1);
}

// Counts are clamped, so 60 shows 50 rows and -3 shows none. Hidden rows keep their type.
void CDlgScroll::showRows(int count)
{
    shown_ = std::clamp(count, 0, kRows);
    for (int i = 0; i < kRows; ++i)
        rows_[i]->setVisible(i < shown_);
}

// Channels outside the rows are ignored, and an unknown type clears the choice.
void CDlgScroll::setRowType(int channel, int type)
{
    if (channel < 1 || channel > kRows)
        return;
    const bool known = type >= ChannelType::kFirst && type <= ChannelType::kLast;
    types_[channel - 1]->setCurrentIndex(known ? type - 1 : -1);
}

// Repaints every row, so the previous highlight needs no tracking. A channel outside the rows
// clears the highlight without scrolling.
void CDlgScroll::highlight(int channel)
{
    for (int i = 0; i < kRows; ++i) {
        buttons_[i]->setFaceColor(QColor::fromRgb(i + 1 == channel ? CMyColorButton::kSelectedFace : CMyColorButton::kUnselectedFace));
        buttons_[i]->update();
    }
    if (channel >= 1 && channel <= kRows)
        ensureWidgetVisible(rows_[channel - 1]);
}

// The channel must be 1 to 50; it is not checked here, nor in typeList.
CMyColorButton* CDlgScroll::rowButton(int channel) const
{
    return buttons_[channel - 1];
}

QComboBox* CDlgScroll::typeList(int channel) const
{
    return types_[channel - 1];
}
