/*
 * Shows one page of DMX channels at a time as columns of number, value box and slider, with
 * buttons to pick the page and to clear or fill channels. User input goes to the DmxChannelTest
 * passed in, and its pageChanged and valuesChanged signals make the dialog redraw through
 * showPage() and showValues(). exec() opens the test before the dialog runs and done() closes it,
 * so the two calls frame each session. A single value is passed on only when a slider is released
 * or Enter is pressed in a box.
 */
#include "vantor/global/dlg_global_setting_channel_testing.h"

#include "controls/my_color_button.h"
#include "controls/wheel_policy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {
constexpr int kPagesPerRow = 13;
}

CDlgGlobalSettingChannelTesting::CDlgGlobalSettingChannelTesting(DmxChannelTest& test, QWidget* parent)
    : CDlgBase(parent), test_(test)
{
    setWindowTitle(QStringLiteral("DMX512通道测试"));
    auto* pageGrid = new QGridLayout;
    pageGrid->setSpacing(3);
    for (int p = 1; p <= test_frames::kDmxPages; ++p) {
        auto* button = new CMyColorButton(QStringLiteral("Page%1").arg(p), this);
        button->setObjectName(QString::number(20550 + p));
        connect(button, &QPushButton::clicked, this, [this, p] { test_.selectPage(p); });
        // Pages count from 1, the grid from 0: page 14 gives 13 / 13 = row 1 and 13 % 13 = column
        // 0.
        pageGrid->addWidget(button, (p - 1) / kPagesPerRow, (p - 1) % kPagesPerRow);
        pages_ << button;
    }

    auto* channels = new QGridLayout;
    channels->setHorizontalSpacing(4);
    const auto* valueRange = new QIntValidator(0, 255, this);
    for (int i = 0; i < test_frames::kChannelsPerPage; ++i) {
        auto* number = new QLabel(this);
        number->setAlignment(Qt::AlignCenter);
        auto* edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setFixedWidth(38);
        edit->setAlignment(Qt::AlignCenter);
        // Besides limiting input, the validator holds back returnPressed for a box that is empty
        // or out of range, so the handler below can convert the text without a check.
        edit->setValidator(valueRange);
        auto* slider = new QSlider(Qt::Vertical, this);
        slider->setRange(0, 255);
        slider->setTickPosition(QSlider::TicksRight);
        slider->setTickInterval(1);
        slider->setMinimumHeight(260);
        // Moving the slider updates only the text; the value is handed to the test on release, so
        // a drag causes one write and not a stream of them.
        connect(slider, &QSlider::valueChanged, edit, [edit](int value) { edit->setText(QString::number(value)); });
        connect(slider, &QSlider::sliderReleased, this, [this, i, slider] { test_.setValue(i, slider->value()); });
        // Enter in the box sets its slider first, then writes the page.
        connect(edit, &QLineEdit::returnPressed, this, [this, i, edit, slider] {
            slider->setValue(edit->text().toInt());
            test_.setValue(i, slider->value());
        });
        channels->addWidget(number, 0, i, Qt::AlignHCenter);
        channels->addWidget(edit, 1, i, Qt::AlignHCenter);
        channels->addWidget(slider, 2, i, Qt::AlignHCenter);
        numbers_ << number;
        edits_ << edit;
        sliders_ << slider;
    }

    clear_ = new QPushButton(QStringLiteral("清零"), this);
    clearAll_ = new QPushButton(QStringLiteral("全部清零"), this);
    full_ = new QPushButton(QStringLiteral("满值"), this);
    fullAll_ = new QPushButton(QStringLiteral("全部满值"), this);
    connect(clear_, &QPushButton::clicked, this, [this] { test_.fill(false, test_frames::Fill::Clear); });
    connect(clearAll_, &QPushButton::clicked, this, [this] { test_.fill(true, test_frames::Fill::Clear); });
    connect(full_, &QPushButton::clicked, this, [this] { test_.fill(false, test_frames::Fill::Full); });
    connect(fullAll_, &QPushButton::clicked, this, [this] { test_.fill(true, test_frames::Fill::Full); });
    auto* fills = new QHBoxLayout;
    fills->addStretch(1);
    for (QPushButton* button : {clear_, clearAll_, full_, fullAll_})
        fills->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pageGrid);
    layout->addLayout(channels);
    layout->addLayout(fills);

    connect(&test_, &DmxChannelTest::pageChanged, this, &CDlgGlobalSettingChannelTesting::showPage);
    connect(&test_, &DmxChannelTest::valuesChanged, this, &CDlgGlobalSettingChannelTesting::showValues);
    wheel_policy::applyTo(this);
    // Enter confirms a value box; it must never press a test button too.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

QPushButton* CDlgGlobalSettingChannelTesting::fillButton(bool allPages, bool full) const
{
    if (full)
        return allPages ? fullAll_ : full_;
    return allPages ? clearAll_ : clear_;
}

// The state must be set up before the base call, which blocks until the dialog closes.
int CDlgGlobalSettingChannelTesting::exec()
{
    prepare();
    return CDlgBase::exec();
}

void CDlgGlobalSettingChannelTesting::prepare()
{
    test_.open();
}

// The test is closed before the dialog ends, whichever way it is dismissed: accept() and reject()
// both lead here.
void CDlgGlobalSettingChannelTesting::done(int result)
{
    test_.close();
    CDlgBase::done(result);
}

void CDlgGlobalSettingChannelTesting::showPage(int page)
{
    for (int p = 1; p <= test_frames::kDmxPages; ++p) {
        CMyColorButton* button = pages_.at(p - 1);
        button->setFaceColor(QColor::fromRgb(p == page ? CMyColorButton::kSelectedFace : CMyColorButton::kUnselectedFace));
        button->update();
    }
    // A page may have fewer channels than there are columns; with 12, columns 0 to 11 stay and the
    // rest are hidden.
    const int shown = test_frames::channelsOnPage(page);
    for (int i = 0; i < test_frames::kChannelsPerPage; ++i) {
        // Pads to two digits: channel 7 reads 07, while 121 stays 121.
        numbers_.at(i)->setText(QStringLiteral("%1").arg(test_frames::firstChannelOfPage(page) + i, 2, 10, QLatin1Char('0')));
        for (QWidget* w : {static_cast<QWidget*>(numbers_.at(i)), static_cast<QWidget*>(edits_.at(i)),
                           static_cast<QWidget*>(sliders_.at(i))})
            w->setVisible(i < shown);
    }
}

void CDlgGlobalSettingChannelTesting::showValues()
{
    const QList<int> values = test_.values();
    // The shorter list sets the bound, so a page with fewer values than sliders is not read past
    // its end.
    for (int i = 0; i < values.size() && i < sliders_.size(); ++i) {
        // Keep a slider the installer is dragging where the hand is.
        if (sliders_.at(i)->isSliderDown())
            continue;
        // With the slider's signals blocked, its handler does not update the text, so the box is
        // set by hand below.
        const QSignalBlocker quiet(sliders_.at(i));
        sliders_.at(i)->setValue(values.at(i));
        edits_.at(i)->setText(QString::number(values.at(i)));
    }
}
