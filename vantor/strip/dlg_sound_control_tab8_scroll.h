#pragma once
#include "controls/dlg_base.h"
#include "vantor/strip/channel_strip.h"

#include <QByteArray>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QWheelEvent;

// The channel strip: 32 channel faders side by side (number, value box, vertical slider with 255
// at the top, channel type, "受控" box), scrolled sideways. It never sends: it says when its
// owner should write, and fills and reads the owner's frame. A slider being dragged only moves
// its value box and reports `channelMoved`; an owner that writes while dragging sends under the
// record's supersede key so only the latest value waits in the queue.
class CDlgSoundControlTab8Scroll : public CDlgBase {
    Q_OBJECT
public:
    using Mode = channel_strip::Mode;

    explicit CDlgSoundControlTab8Scroll(Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // Labels from the group's channel data (byte k - 1: type code of channel k).
    void setChannelTypes(const QByteArray& codes);
    // An answer: usable channels and their rows. A frame too short for the mode changes nothing.
    void apply(const QByteArray& frame);
    // The same from a record the owner keeps.
    void showChannels(const channel_strip::Channels& channels);
    // The usable channels' values (and controlled bits, sound mode) into the owner's frame.
    void collect(QByteArray& frame) const;
    channel_strip::Channels channels() const;

    int scrollPosition() const { return position_; }
    void setScrollPosition(int position);

    // Channel k is 1 to 32.
    QLineEdit* valueEdit(int k) const { return rows_[size_t(k - 1)].value; }
    QSlider* slider(int k) const { return rows_[size_t(k - 1)].slider; }
    QLabel* typeLabel(int k) const { return rows_[size_t(k - 1)].type; }
    QCheckBox* controlledBox(int k) const { return rows_[size_t(k - 1)].controlled; }
    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* invertButton() const { return invert_; }
    QScrollBar* scrollBar() const { return scrollBar_; }

signals:
    // The slider of channel k is being dragged; nothing needs writing yet.
    void channelMoved(int k, int value);
    // A slider was released, Enter was pressed in a value box or a "受控" box was clicked: the
    // owner writes its record.
    void changed();
    // "全选" / "反选" (sound mode): the owner sends the set-all frame.
    void selectAllRequested();
    void invertRequested();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QLabel* number = nullptr;
        QLineEdit* value = nullptr;
        QSlider* slider = nullptr;
        QLabel* type = nullptr;
        QCheckBox* controlled = nullptr;
    };
    void buildRow(int k);
    void showRow(int k, bool usable, int value, bool controlled);
    void commitEdit(int k);
    void placeContents();

    Mode mode_;
    int usable_ = channel_strip::kInitialUsable;
    int position_ = 0;
    QWidget* viewport_ = nullptr;
    QWidget* contents_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* invert_ = nullptr;
    std::array<Row, channel_strip::kChannels> rows_{};
};
