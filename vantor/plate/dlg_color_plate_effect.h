#pragma once
#include "vantor/plate/slot_list.h"

#include <QFrame>

#include <array>
#include <bitset>

class QPushButton;

// The pop-up list of a plate's slots: one button per slot the plate has, "1(√)" when the slot
// takes part in the plate effect, "1(×)" when not. A click toggles the mark.
class CDlgColorPlateEffect : public QFrame {
    Q_OBJECT
public:
    static constexpr int kRows = 8;

    explicit CDlgColorPlateEffect(QWidget* parent = nullptr);

    void setSlots(int count, const std::bitset<slot_list::kMostSlots>& ticked);
    int slotCount() const { return count_; }
    // As the buttons say.
    std::bitset<slot_list::kMostSlots> ticked() const;
    QPushButton* slotButton(int slot) const { return buttons_[size_t(slot - 1)]; }

signals:
    void ticksChanged();
    // The pointer left the pop-up.
    void left();

protected:
    void leaveEvent(QEvent* event) override;

private:
    std::array<QPushButton*, slot_list::kMostSlots> buttons_{};
    int count_ = 0;
};
