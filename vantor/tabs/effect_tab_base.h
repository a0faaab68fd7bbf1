#pragma once
#include "controls/dlg_base.h"
#include "vantor/effect/effect_tab_pages.h"
#include "vantor/page/record_rule.h"
#include "vantor/tabs/tab_records.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// What every tab of the block editor shares: its one record on the record rule (nothing written
// before it arrived, no late answer undoing a newer edit, writes under the record's supersede
// key), answers taken only when they are of this block, controls bound to the record's fields,
// preview start and stop, and enabling by the link and by the fixture's channels.
class EffectTabBase : public CDlgBase {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 100;

    EffectTabBase(const EffectTabCall& call, std::uint8_t sub);
    // A dialog of a tab (the custom points) on the same block, in a window of its own.
    EffectTabBase(PageContext& context, EffectBlockEditor& editor, EffectBlockKey key, QWidget* parent,
                  std::uint8_t sub, Placement placement);
    ~EffectTabBase() override;

    tab_records::Address address() const { return address_; }
    const tab_records::Layout& layout() const { return layout_; }
    // The record as it stands (answered and edited), or null before it arrived.
    const QByteArray* record() const;
    QPushButton* previewButton() const { return preview_; }
    QPushButton* stopPreviewButton() const { return stopPreview_; }

protected:
    enum class Unit { Plain, Tenths, Milliseconds };
    struct SliderRow {
        QSlider* slider = nullptr;
        QLineEdit* edit = nullptr;
        tab_records::Name name{};
        int index = 0;
        Unit unit = Unit::Plain;
        QString unusable;  // why the slider cannot be used now (the fixture lacks it, ...), or empty
    };

    // Builders: each control is bound to its field; a change edits that field and writes.
    SliderRow& addSlider(QGridLayout* grid, int row, int column, const QString& label, tab_records::Name name,
                         int index, int min, int max, Unit unit = Unit::Plain);
    QCheckBox* addCheck(const QString& text, tab_records::Name name, int index = 0);
    QComboBox* addCombo(const QStringList& items, tab_records::Name name, int firstValue);
    QWidget* addEnableRadios();
    QWidget* addPreviewButtons();
    // A control that writes and follows only the link.
    void addLinkControl(QWidget* control);

    // An edit of the shown record; written now, or once the record has arrived.
    void edit(const std::function<void(QByteArray&)>& change);
    void editField(tab_records::Name name, int index, int value);
    // The record key: the manual tab's current step, 0 for the others.
    virtual int recordKey() const { return 0; }
    // Fills the controls from the record; the tabs add their own rules after the common ones.
    virtual void fill(const QByteArray& record);
    // The frame that stops a preview.
    virtual QByteArray stopPreviewFrame() const;
    // The write of the record (the manual tab adds the block's state and tells the editor).
    virtual QByteArray writeFrame(const QByteArray& record);
    // The key of the record the editor's read of this tab asks for.
    virtual int editorReadKey() const { return 0; }
    // Enabling by the link and the fixture; a disabled control says why.
    void refreshEnabling();
    // A slider the fixture lacks shows 0 (or an empty box) and is disabled.
    enum class Lacking { Zero, Empty };
    void setFixtureHas(SliderRow& row, bool has, Lacking lacking = Lacking::Zero);
    void setUnusable(SliderRow& row, const QString& why);
    void setSliderValue(SliderRow& row, int value);
    std::deque<SliderRow>& sliders() { return sliders_; }
    // The record `key` alone is on show, read afresh (the manual tab's step).
    void showOnlyAndRead(int key);
    // The controller changed the record: read it again; edits wait for the answer.
    void readAgain(int key);
    std::uint8_t model() const;

    PageContext& context_;
    EffectBlockEditor& editor_;

private:
    struct Binding {
        enum Kind { Check, Combo } kind;
        QWidget* control;
        tab_records::Name name;
        int index;
        int firstValue;
    };
    void receive(const QByteArray& answer);
    void commitEdit(SliderRow& row);
    QString showValue(const SliderRow& row, int value) const;
    QByteArray currentRecord() const;

    const tab_records::Layout& layout_;
    tab_records::Address address_;
    RecordRule<int, QByteArray> rule_;
    std::deque<SliderRow> sliders_;
    std::vector<Binding> bindings_;
    QRadioButton* enable_ = nullptr;
    QRadioButton* disable_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* stopPreview_ = nullptr;
    QList<QWidget*> linkControls_;
    bool filling_ = false;
};
