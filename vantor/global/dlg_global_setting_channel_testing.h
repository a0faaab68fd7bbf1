#pragma once
#include "vantor/global/dmx_channel_test.h"
#include "vantor/page/dlg_base.h"

#include <QList>

class CMyColorButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// "DMX512通道测试": the 512 channels twenty to a page, each a slider with its value above it.
class CDlgGlobalSettingChannelTesting : public CDlgBase {
    Q_OBJECT
public:
    CDlgGlobalSettingChannelTesting(DmxChannelTest& test, QWidget* parent = nullptr);

    int exec() override;
    // What exec() does before running: the initial state, then the read of page 1.
    void prepare();

    const DmxChannelTest& test() const { return test_; }
    CMyColorButton* pageButton(int page) const { return pages_.at(page - 1); }
    QLabel* numberLabel(int column) const { return numbers_.at(column); }
    QLineEdit* valueEdit(int column) const { return edits_.at(column); }
    QSlider* slider(int column) const { return sliders_.at(column); }
    QPushButton* fillButton(bool allPages, bool full) const;

protected:
    void done(int result) override;

private:
    void showPage(int page);
    void showValues();

    DmxChannelTest& test_;
    QList<CMyColorButton*> pages_;
    QList<QLabel*> numbers_;
    QList<QLineEdit*> edits_;
    QList<QSlider*> sliders_;
    QPushButton* clear_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* full_ = nullptr;
    QPushButton* fullAll_ = nullptr;
};
