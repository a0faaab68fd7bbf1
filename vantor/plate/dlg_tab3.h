#pragma once
#include "vantor/effect/effect_tab_pages.h"
#include "vantor/page/dlg_base.h"
#include "vantor/page/record_rule.h"
#include "vantor/plate/plate_record.h"
#include "vantor/plate/slot_list.h"

#include <QByteArray>

class CDlgColorPlateEffect;
class CDlgColorPlateScroll;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

// "颜色盘1/2" and "图案1/2": a block's colour plate or pattern wheel effect, with the strip that
// picks the slot it shows and the pop-up list of the slots its effect runs through. The block's
// record and its slot list each go through a record rule: the editor's reads bring them, and no
// edit is written before its record came.
class CDlgTab3 : public CDlgBase {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 100;

    explicit CDlgTab3(const EffectTabCall& call);
    ~CDlgTab3() override;

    slot_list::Kind kind() const { return kind_; }
    int which() const { return which_; }

    QRadioButton* enableRadio() const { return enable_; }
    QRadioButton* disableRadio() const { return disable_; }
    QComboBox* effectCombo() const { return effect_; }
    QComboBox* splitCombo() const { return split_; }
    QCheckBox* splitReverseCheck() const { return splitReverse_; }
    QCheckBox* orderCheck() const { return inOrder_; }
    QCheckBox* randomCheck() const { return random_; }
    QSlider* speedSlider() const { return speed_; }
    QLineEdit* speedEdit() const { return speedEdit_; }
    QSlider* timeSlider() const { return time_; }
    QLineEdit* timeEdit() const { return timeEdit_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* stopPreviewButton() const { return stopPreview_; }
    QToolButton* effectLabel() const { return label_; }
    CDlgColorPlateScroll* strip() const { return strip_; }
    CDlgColorPlateEffect* slotPopup() const { return popup_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Rule = RecordRule<int, QByteArray>;
    using ListRule = RecordRule<int, slot_list::Slots>;

    void receiveRecord(const QByteArray& frame);
    void receiveList(const QByteArray& frame);
    void fill(const QByteArray& record);
    void editField(plate_record::Field field, int value);
    void editList(const ListRule::Change& change);
    void preview(plate_record::Action action);
    void showPopup(bool show);
    void hidePopupUnlessPointed();
    void applyConnection(bool connected);
    std::uint8_t model() const;
    plate_record::Address address() const { return {key_.mode, key_.group, key_.block}; }
    slot_list::Address listAddress() const { return {key_.mode, key_.group, key_.block, which_}; }

    PageContext& context_;
    EffectBlockKey key_;
    slot_list::Kind kind_;
    int which_;
    Rule rule_;
    ListRule listRule_;
    bool filling_ = false;
    bool popupPinned_ = false;

    QRadioButton* enable_ = nullptr;
    QRadioButton* disable_ = nullptr;
    QComboBox* effect_ = nullptr;
    QComboBox* split_ = nullptr;
    QCheckBox* splitReverse_ = nullptr;
    QCheckBox* inOrder_ = nullptr;
    QCheckBox* random_ = nullptr;
    QSlider* speed_ = nullptr;
    QLineEdit* speedEdit_ = nullptr;
    QSlider* time_ = nullptr;
    QLineEdit* timeEdit_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* stopPreview_ = nullptr;
    QToolButton* label_ = nullptr;
    CDlgColorPlateScroll* strip_ = nullptr;
    CDlgColorPlateEffect* popup_ = nullptr;
};

// The factory of the colour plate and pattern entries of the block editor.
QWidget* makePlateTab(const EffectTabCall& call);
