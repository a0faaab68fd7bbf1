#pragma once
#include "vantor/tabs/effect_tab_base.h"

class QComboBox;
class QPushButton;
class QRadioButton;

// "动作效果": the figure, run speed, split, axis reversals and time difference of a block's motion.
class CDlgTab1 : public EffectTabBase {
    Q_OBJECT
public:
    explicit CDlgTab1(const EffectTabCall& call);

    QComboBox* figureCombo() const { return figure_; }
    QPushButton* figureButton() const { return figureButton_; }
    QPushButton* customButton() const { return customButton_; }

protected:
    void fill(const QByteArray& record) override;
    QByteArray stopPreviewFrame() const override;

private:
    void rebuildFigureList();

    QComboBox* figure_ = nullptr;
    QPushButton* figureButton_ = nullptr;
    QPushButton* customButton_ = nullptr;
    EffectBlockKey key_;
};

// "自定义": the run state and the two custom points of a block's motion.
class CDlgTab1CustomPoints : public EffectTabBase {
    Q_OBJECT
public:
    CDlgTab1CustomPoints(PageContext& context, EffectBlockEditor& editor, EffectBlockKey key, QWidget* parent);

    QLineEdit* pointEdit(int point, bool y) const { return edits_[size_t((point - 1) * 2 + (y ? 1 : 0))]; }
    QRadioButton* glideButton() const { return glide_; }
    QPushButton* okButton() const { return ok_; }
    // Reads the four boxes (each bounded to 0-255) and writes.
    void writePoints();

protected:
    void fill(const QByteArray& record) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRadioButton* glide_ = nullptr;
    QRadioButton* jump_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::array<QLineEdit*, 4> edits_{};
};
