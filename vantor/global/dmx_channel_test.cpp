/*
 * Drives the DMX test one page at a time. Opening the test or selecting a page hides all records,
 * announces the change and then shows that page alone to the record rule, whose read answer
 * arrives through receiveAnswer() and is read back with values(). Edits change the page's record,
 * from which the write frame is built, while a fill goes straight to the sender. open() has to
 * come first: selecting, editing, filling and receiving do nothing while the test is closed.
 */
#include "vantor/global/dmx_channel_test.h"

#include "vantor/link/receive_dispatcher.h"

DmxChannelTest::DmxChannelTest(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode, QObject* parent)
    : QObject(parent),
      sender_(sender),
      modelCode_(std::move(modelCode)),
      pages_(sender, scheduler,
             {[this](const int& page) { return test_frames::dmxPageRead(model(), page); },
              [this](const int& page, const QList<int>& values) {
                  return test_frames::dmxPageWrite(model(), page, values);
              },
              [](const int& page) { return QByteArrayLiteral("dmx-test/") + QByteArray::number(page); }, kDelayMs,
              kDelayMs})
{
}

DmxChannelTest::~DmxChannelTest() = default;

void DmxChannelTest::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::DmxChannelTestResult, this,
                          [this](const QByteArray& frame) { receiveAnswer(frame); });
    // The bytes of a damaged frame are not decoded, not even for the page number; the record rule
    // is only told that one came.
    dispatcher.addDamagedHandler(ReceiveRoute::DmxChannelTestResult, this,
                                 [this](const QByteArray&) { pages_.damaged(); });
}

QList<int> DmxChannelTest::values() const
{
    const QList<int>* record = pages_.record(page_);
    QList<int> shown = record ? *record : QList<int>{};
    // Gives callers one value per channel of the page, with or without a record: 20 values, or 12
    // on page 26.
    shown.resize(test_frames::channelsOnPage(page_), 0);
    return shown;
}

bool DmxChannelTest::valuesArrived() const
{
    return pages_.arrived(page_);
}

void DmxChannelTest::open()
{
    open_ = true;
    page_ = 1;
    pages_.hideAll();
    emit pageChanged(page_);
    emit valuesChanged();
    pages_.showOnly(page_);
}

void DmxChannelTest::close()
{
    open_ = false;
    pages_.hideAll();
}

void DmxChannelTest::selectPage(int page)
{
    if (!open_ || page < 1 || page > test_frames::kDmxPages)
        return;
    // Set before the signals go out, so a listener that calls page() or values() already gets the
    // new page.
    page_ = page;
    emit pageChanged(page_);
    // Another page's values would be stale by the time it is shown again: read it each time.
    pages_.hideAll();
    emit valuesChanged();
    pages_.showOnly(page_);
}

void DmxChannelTest::setValue(int column, int value)
{
    if (!open_ || column < 0 || column >= test_frames::channelsOnPage(page_))
        return;
    const int channels = test_frames::channelsOnPage(page_);
    // `column` was checked against the same channel count, so after the resize it exists even if
    // the record was shorter. A value of 300 is stored as 255 and -5 as 0.
    pages_.edit(page_, [column, value, channels](QList<int>& values) {
        values.resize(channels, 0);
        values[column] = qBound(0, value, 255);
    });
}

void DmxChannelTest::fill(bool allPages, test_frames::Fill fill)
{
    if (!open_)
        return;
    // Sent ahead of the reload, so that the values read back are those after the fill.
    sender_.send(test_frames::dmxPageFill(model(), page_, allPages, fill), kDelayMs);
    // The controls show what the controller then holds, not a guess.
    pages_.reload(page_);
}

void DmxChannelTest::receiveAnswer(const QByteArray& frame)
{
    // Answers for a test that is not open are dropped.
    if (!open_)
        return;
    const std::optional<test_frames::DmxPageValues> answer = test_frames::dmxPageAnswer(frame);
    if (!answer)
        return;
    using Rule = RecordRule<int, QList<int>>;
    // dmxPageAnswer() has already checked the length, so byte 5 exists. A 1 there is what
    // dmxPageWrite() puts into its frames and marks the answer as a write's echo.
    const Rule::Answer kind = quint8(frame.at(5)) == 1 ? Rule::Answer::WriteEcho : Rule::Answer::Read;
    if (pages_.receive(answer->page, answer->values, kind))
        emit valuesChanged();
}

void DmxChannelTest::linkLost()
{
    pages_.linkLost();
}
