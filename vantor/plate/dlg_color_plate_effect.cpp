/*
 * Shows a pop-up of slot buttons and reports when the user changes a tick. The ticks are stored
 * nowhere but in the button captions: setSlots writes them, a click rewrites one, and ticked()
 * reads them back. count_ decides which buttons are visible and which are read.
 */
#include "vantor/plate/dlg_color_plate_effect.h"

#include <QGridLayout>
#include <QPushButton>

#include <algorithm>

namespace {
const QString kTicked = QStringLiteral("√");
const QString kNotTicked = QStringLiteral("×");

QString caption(int slot, bool ticked)
{
    return QStringLiteral("%1(%2)").arg(slot).arg(ticked ? kTicked : kNotTicked);
}

// Must match the format caption() writes, such as "3(√)"; changing one without the other loses the
// tick state.
bool saysTicked(const QPushButton* button)
{
    return button->text().endsWith(QStringLiteral("(") + kTicked + QStringLiteral(")"));
}
}  // namespace

CDlgColorPlateEffect::CDlgColorPlateEffect(QWidget* parent) : QFrame(parent, Qt::ToolTip)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    for (int slot = 1; slot <= slot_list::kMostSlots; ++slot) {
        auto* button = new QPushButton(caption(slot, false), this);
        button->setAutoDefault(false);
        button->setFixedWidth(56);
        // Slots run down each column of eight first, so slot 9 starts the second column at row 0,
        // column 1.
        grid->addWidget(button, (slot - 1) % kRows, (slot - 1) / kRows);
        buttons_[size_t(slot - 1)] = button;
        connect(button, &QPushButton::clicked, this, [this, slot, button] {
            // The caption changes before the signal, so a receiver that calls ticked() already
            // sees the new state.
            button->setText(caption(slot, !saysTicked(button)));
            emit ticksChanged();
        });
    }
    setSlots(0, {});
}

void CDlgColorPlateEffect::setSlots(int count, const std::bitset<slot_list::kMostSlots>& ticked)
{
    count_ = std::clamp(count, 0, slot_list::kMostSlots);
    for (int slot = 1; slot <= slot_list::kMostSlots; ++slot) {
        QPushButton* button = buttons_[size_t(slot - 1)];
        // Hidden buttons get a caption too, but ticked() stops at count_ and reports them as
        // unticked.
        button->setText(caption(slot, ticked.test(size_t(slot - 1))));
        button->setVisible(slot <= count_);
    }
    // Hidden buttons take no room in the grid, so the pop-up is fitted to the visible ones.
    adjustSize();
}

std::bitset<slot_list::kMostSlots> CDlgColorPlateEffect::ticked() const
{
    std::bitset<slot_list::kMostSlots> ticks;
    for (int slot = 1; slot <= count_; ++slot)
        ticks.set(size_t(slot - 1), saysTicked(buttons_[size_t(slot - 1)]));
    return ticks;
}

void CDlgColorPlateEffect::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    emit left();
}
