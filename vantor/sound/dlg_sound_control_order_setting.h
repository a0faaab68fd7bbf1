#pragma once
#include "vantor/page/page_context.h"
#include "vantor/page/record_rule.h"
#include "vantor/sound/sound_order.h"

#include <QDialog>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QGridLayout;

// "声控时序设置": the order of one slice of a sound program. Read when it opens; every change
// writes the whole order. Groups that are not enabled in the group table are not offered, so an
// order that names one loses it on the next write: a disabled group drops out by design.
class CDlgSoundControlOrderSetting : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWriteDelayMs = 400;
    static constexpr int kReadDelayMs = 50;
    using Key = std::pair<int, int>;  // program, slice

    CDlgSoundControlOrderSetting(PageContext& context, int program, int slice, QWidget* parent = nullptr);
    ~CDlgSoundControlOrderSetting() override;

    // Sends the read; the caller then shows the dialog.
    void start();

    QComboBox* blackoutMode() const { return blackoutMode_; }
    QComboBox* blackoutSpeed() const { return blackoutSpeed_; }
    QComboBox* lightingMode() const { return lightingMode_; }
    QComboBox* lightingSpeed() const { return lightingSpeed_; }
    QComboBox* colourMode() const { return colourMode_; }
    QComboBox* colourSpeed() const { return colourSpeed_; }
    QCheckBox* master() const { return master_; }
    QCheckBox* entryEnabled(int entry) const { return entries_[size_t(entry - 1)].enabled; }
    QComboBox* entryGroup(int entry, int k) const { return entries_[size_t(entry - 1)].groups[size_t(k - 1)]; }
    QCheckBox* continuousBox(int group) const { return continuous_[size_t(group - 1)]; }
    // Where the box of a group was placed (0-based among the 30 places); -1 when hidden.
    int continuousPlace(int group) const;

private:
    struct EntryControls {
        QCheckBox* enabled = nullptr;
        std::array<QComboBox*, sound_order::kGroupsPerEntry> groups{};
    };

    void buildGroups();
    void receive(const QByteArray& frame);
    void showOrder(const sound_order::Order& order);
    void change(std::function<void(sound_order::Order&)> delta);
    void followMode(QComboBox* mode, QComboBox* speed);
    int groupAt(QComboBox* list) const;
    int chosenSpeed(QComboBox* speed) const;

    PageContext& context_;
    Key key_;
    RecordRule<Key, sound_order::Order> record_;
    std::vector<int> enabledGroups_;  // list position 1, 2, ... -> group number
    QComboBox* blackoutMode_ = nullptr;
    QComboBox* blackoutSpeed_ = nullptr;
    QLabel* blackoutSpeedLabel_ = nullptr;
    QComboBox* lightingMode_ = nullptr;
    QComboBox* lightingSpeed_ = nullptr;
    QLabel* lightingSpeedLabel_ = nullptr;
    QComboBox* colourMode_ = nullptr;
    QComboBox* colourSpeed_ = nullptr;
    QLabel* colourSpeedLabel_ = nullptr;
    QCheckBox* master_ = nullptr;
    std::array<EntryControls, sound_order::kEntries> entries_{};
    std::array<QCheckBox*, sound_order::kGroups> continuous_{};
    std::array<int, sound_order::kGroups> places_{};
    QGridLayout* continuousGrid_ = nullptr;
};

// Opens the editor modally for one slice (the sound page's time line calls it).
void openSoundOrderEditor(PageContext& context, int program, int slice, QWidget* parent);
