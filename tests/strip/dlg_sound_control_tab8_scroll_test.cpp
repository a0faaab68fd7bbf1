// The channel strip as a control: what an answer shows, when the owner is asked to write, how it
// scrolls and what the wheel does over it.
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using Mode = channel_strip::Mode;

namespace {

// Builds a 70-byte sound answer with the usable channel count in byte 13 and channel k's value in
// byte 32 + k. Values are k * 5, so channel 3 shows 15 and channel 32 shows 160, and each channel
// can be told from its neighbours.
QByteArray stripSoundStep(int usable)
{
    QByteArray frame(70, 0);
    frame[13] = char(usable);
    for (int k = 1; k <= 32; ++k)
        frame[32 + k] = char(k * 5);
    frame[16] = char(0x20);  // channel 3
    return frame;
}

// True when `target` took the wheel; one it leaves goes on to its parents.
bool wheel(QWidget* target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// Types are set first and the answer second, so the answer has to take back the labels of channels
// it does not reach. Channels 11 and 32 are the first and the last beyond a count of 10; they must
// fall to disabled, 0, unchecked and unknown.
TEST(ChannelStripControl, AnAnswerEnablesItsChannelsAndEmptiesTheRest)
{
    CDlgSoundControlTab8Scroll strip(Mode::Sound);
    QByteArray codes(32, char(6));
    codes[12] = char(23);  // leaves the label as it was
    strip.setChannelTypes(codes);
    strip.apply(stripSoundStep(10));

    EXPECT_TRUE(strip.slider(3)->isEnabled());
    EXPECT_EQ(strip.slider(3)->value(), 15);
    EXPECT_EQ(strip.valueEdit(3)->text(), QStringLiteral("15"));
    EXPECT_TRUE(strip.controlledBox(3)->isChecked());
    EXPECT_EQ(strip.controlledBox(3)->toolTip(), QStringLiteral("受控"));
    EXPECT_EQ(strip.controlledBox(4)->toolTip(), QStringLiteral("非受控"));
    EXPECT_EQ(strip.typeLabel(3)->text(), QStringLiteral("调光"));
    for (int k : {11, 32}) {
        EXPECT_FALSE(strip.slider(k)->isEnabled()) << k;
        EXPECT_EQ(strip.slider(k)->value(), 0) << k;
        EXPECT_EQ(strip.valueEdit(k)->text(), QStringLiteral("0")) << k;
        EXPECT_FALSE(strip.controlledBox(k)->isChecked()) << k;
        EXPECT_EQ(strip.typeLabel(k)->text(), QStringLiteral("未知")) << k;
    }
    // A longer answer brings channel 13 back with the label it had.
    strip.apply(stripSoundStep(20));
    EXPECT_TRUE(strip.slider(13)->isEnabled());
    EXPECT_EQ(strip.typeLabel(13)->text(), QStringLiteral("未知"));
    // Channel 12 has the known code 6, yet the second answer alone does not bring its label back:
    // apply enables the channel, and the label waits for the next setChannelTypes.
    EXPECT_EQ(strip.typeLabel(12)->text(), QStringLiteral("未知"));
    strip.setChannelTypes(codes);
    EXPECT_EQ(strip.typeLabel(12)->text(), QStringLiteral("调光"));
}

// The slider is held through setSliderDown, so both position changes count as a drag: each reaches
// the value box and channelMoved, while changed stays silent until the slider is let go.
TEST(ChannelStripControl, DraggingOnlyMovesTheBoxTheReleaseAsksForTheWrite)
{
    CDlgSoundControlTab8Scroll strip(Mode::Effect);
    strip.apply([] {
        QByteArray f(64, 0);
        f[14] = 4;
        return f;
    }());
    QSignalSpy moved(&strip, &CDlgSoundControlTab8Scroll::channelMoved);
    QSignalSpy changed(&strip, &CDlgSoundControlTab8Scroll::changed);
    QSlider* slider = strip.slider(2);
    slider->setSliderDown(true);
    slider->setSliderPosition(180);
    slider->setSliderPosition(200);
    EXPECT_EQ(strip.valueEdit(2)->text(), QStringLiteral("200"));
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved.last().at(0).toInt(), 2);
    EXPECT_EQ(moved.last().at(1).toInt(), 200);
    EXPECT_EQ(changed.size(), 0);
    slider->setSliderDown(false);
    EXPECT_EQ(changed.size(), 1);

    QByteArray record(64, 0);
    strip.collect(record);
    // Effect records keep channel 1 in byte 22, so channel 2 lands in byte 23. Read as a signed
    // char, 200 would be -56, hence the cast.
    EXPECT_EQ(std::uint8_t(record[23]), 200);
}

// Checks re-entry: the handler collects and redraws the strip while the slider is still inside its
// own move. channels() must already hold the new position at that moment, since an old one would
// be shown back and pull the fader away from the hand.
TEST(ChannelStripControl, AnOwnerRedrawingDuringADragNeitherLosesNorMovesTheHeldFader)
{
    // An owner that writes on every move collects the strip and shows its record back at once.
    CDlgSoundControlTab8Scroll strip(Mode::Sound);
    strip.apply(stripSoundStep(10));
    QList<int> collected;
    QObject::connect(&strip, &CDlgSoundControlTab8Scroll::channelMoved, &strip, [&strip, &collected] {
        channel_strip::Channels record = strip.channels();
        // values counts from 0, so index 4 is channel 5, the held one, and index 0 below is
        // channel 1.
        collected << record.values[4];
        record.values[0] = 77;  // the controller's word on another channel
        strip.showChannels(record);
    });
    QSlider* slider = strip.slider(5);
    slider->setSliderDown(true);
    slider->setSliderPosition(120);
    slider->setSliderPosition(200);
    EXPECT_EQ(collected, (QList<int>{120, 200})) << "the moved position, not the value before the move";
    EXPECT_EQ(slider->value(), 200);
    EXPECT_EQ(strip.slider(1)->value(), 77);
    slider->setSliderDown(false);
    EXPECT_EQ(strip.channels().values[4], 200);
}

TEST(ChannelStripControl, EnterInAValueBoxSetsTheSliderWithinItsRange)
{
    CDlgSoundControlTab8Scroll strip(Mode::Sound);
    strip.apply(stripSoundStep(32));
    QSignalSpy changed(&strip, &CDlgSoundControlTab8Scroll::changed);
    struct Case {
        QString typed;
        int value;
    };
    // Channel 5 starts at 25, so each entry is a real change, and 255 and 0 are the ends of what a
    // byte holds. setText alone asks for no write; the Return key is what hands the text to the
    // slider.
    for (const Case& c : {Case{QStringLiteral("77"), 77}, Case{QStringLiteral("255"), 255}, Case{QStringLiteral("0"), 0}}) {
        strip.valueEdit(5)->setText(c.typed);
        QTest::keyClick(strip.valueEdit(5), Qt::Key_Return);
        EXPECT_EQ(strip.slider(5)->value(), c.value) << c.typed.toStdString();
        QByteArray frame(70, 0);
        strip.collect(frame);
        EXPECT_EQ(std::uint8_t(frame[37]), c.value) << c.typed.toStdString();
    }
    EXPECT_EQ(changed.size(), 3);

    strip.controlledBox(6)->click();
    EXPECT_EQ(changed.size(), 4);
    EXPECT_EQ(strip.controlledBox(6)->toolTip(), QStringLiteral("受控"));
}

// A QDialog clicks its default button when a Return key reaches it unhandled, so the value box has
// to use the key up itself. The strip has the dialog as its parent, which deletes it.
TEST(ChannelStripControl, EnterInAValueBoxNeverPressesTheDialogsDefaultButton)
{
    QDialog dialog;
    auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    auto* strip = new CDlgSoundControlTab8Scroll(Mode::Sound, &dialog);
    strip->apply(stripSoundStep(32));
    dialog.show();
    strip->valueEdit(1)->setFocus();
    strip->valueEdit(1)->setText(QStringLiteral("9"));
    QTest::keyClick(strip->valueEdit(1), Qt::Key_Return);
    EXPECT_EQ(strip->slider(1)->value(), 9);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(ChannelStripControl, TheWheelScrollsTwoColumnsAndNeverMovesAnUnfocusedSlider)
{
    struct Case {
        Mode mode;
        int last;
    };
    for (const Case& c : {Case{Mode::Sound, 14}, Case{Mode::Effect, 19}}) {
        CDlgSoundControlTab8Scroll strip(c.mode);
        strip.resize(900, 300);
        strip.show();
        strip.apply(c.mode == Mode::Sound ? stripSoundStep(32) : [] {
            QByteArray f(64, 0);
            f[14] = 32;
            f[22] = 50;
            return f;
        }());
        // Starts at 5 in sound mode and 50 in effect mode, away from 0, so a step either way would
        // show.
        const int before = strip.slider(1)->value();
        EXPECT_FALSE(wheel(strip.slider(1), 120));
        EXPECT_EQ(strip.slider(1)->value(), before);
        EXPECT_TRUE(wheel(&strip, 120));
        EXPECT_EQ(strip.scrollPosition(), 2);
        wheel(&strip, -120);
        EXPECT_EQ(strip.scrollPosition(), 0);
        for (int i = 0; i < 20; ++i)
            wheel(&strip, 120);
        // Twenty notches of two columns would reach 40, past both limits. 19 is odd, so the last
        // step must be cut to one column rather than refused at 18.
        EXPECT_EQ(strip.scrollPosition(), c.last);
        EXPECT_EQ(strip.scrollBar()->value(), c.last);
        EXPECT_EQ(strip.scrollBar()->maximum(), c.last);
    }
}

TEST(ChannelStripControl, OnlyTheSoundStripHasControlledChannels)
{
    CDlgSoundControlTab8Scroll sound(Mode::Sound);
    QSignalSpy selectAll(&sound, &CDlgSoundControlTab8Scroll::selectAllRequested);
    QSignalSpy invert(&sound, &CDlgSoundControlTab8Scroll::invertRequested);
    sound.selectAllButton()->click();
    sound.invertButton()->click();
    EXPECT_EQ(selectAll.size(), 1);
    EXPECT_EQ(invert.size(), 1);
    // The strip is never shown, so isVisible would be false in both modes; isHidden tells whether
    // the box itself was hidden.
    EXPECT_FALSE(sound.controlledBox(1)->isHidden());

    CDlgSoundControlTab8Scroll effect(Mode::Effect);
    EXPECT_TRUE(effect.controlledBox(1)->isHidden());
    EXPECT_FALSE(effect.selectAllButton()->isEnabled());
    EXPECT_FALSE(effect.invertButton()->isEnabled());
    EXPECT_FALSE(effect.selectAllButton()->toolTip().isEmpty());
}

}  // namespace
