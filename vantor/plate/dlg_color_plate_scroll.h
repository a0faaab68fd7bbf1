#pragma once
#include "vantor/plate/slot_list.h"

#include <QWidget>

#include <array>

class QLabel;
class QScrollBar;
class QToolButton;

// The strip of slot pictures of a colour plate (20 slots) or pattern wheel (30): a click picks
// the slot the block shows, marked "√" below it.
class CDlgColorPlateScroll : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtons = 30;
    static constexpr int kStepPixels = 40;
    static constexpr int kSlotsInView = 12;

    explicit CDlgColorPlateScroll(slot_list::Kind kind, QWidget* parent = nullptr);

    // The pick as the controller tells it (0 = none); scrolls it into view.
    void setPicked(int slot);
    int picked() const { return picked_; }
    int scrollStep() const;
    int slotCount() const { return slot_list::stripSlots(kind_); }

    QToolButton* slotButton(int slot) const { return buttons_[size_t(slot - 1)]; }
    QLabel* slotText(int slot) const { return texts_[size_t(slot - 1)]; }
    QScrollBar* scrollBar() const { return bar_; }

signals:
    // The installer picked a slot.
    void slotPicked(int slot);

private:
    void show(int slot);
    void scrollTo(int step);

    slot_list::Kind kind_;
    QWidget* row_ = nullptr;
    QScrollBar* bar_ = nullptr;
    std::array<QToolButton*, kButtons> buttons_{};
    std::array<QLabel*, kButtons> texts_{};
    int picked_ = 0;
};
