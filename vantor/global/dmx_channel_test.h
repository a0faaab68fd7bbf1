#pragma once
#include "common/scheduler.h"
#include "vantor/global/test_frames.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"

#include <QList>
#include <QObject>

#include <functional>

class ReceiveDispatcher;

// The DMX channel test without its widgets: the page on show, its channel values as the
// controller reports them, and the writes of a page (never before that page's values arrived,
// never two of one page waiting). Nothing is kept between two openings.
class DmxChannelTest : public QObject {
    Q_OBJECT
public:
    using ModelCodeSource = std::function<std::uint8_t()>;
    static constexpr int kDelayMs = 100;

    DmxChannelTest(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode, QObject* parent = nullptr);
    ~DmxChannelTest() override;

    void attach(ReceiveDispatcher& dispatcher);

    bool isOpen() const { return open_; }
    int page() const { return page_; }
    // The values on show (all 0 until the page's answer arrived).
    QList<int> values() const;
    bool valuesArrived() const;

    void open();
    void close();
    void selectPage(int page);
    // Channel `column` (0 based) of the page on show.
    void setValue(int column, int value);
    void fill(bool allPages, test_frames::Fill fill);

    void receiveAnswer(const QByteArray& frame);
    void linkLost();

signals:
    void pageChanged(int page);
    void valuesChanged();

private:
    std::uint8_t model() const { return modelCode_ ? modelCode_() : 0; }

    FrameSender& sender_;
    ModelCodeSource modelCode_;
    bool open_ = false;
    int page_ = 1;
    RecordRule<int, QList<int>> pages_;
};
