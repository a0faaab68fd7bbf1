// The configuration page, the channel page and the entry editor, driven as a user drives them.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "controls/my_numeric_edit.h"
#include "fixture_builders.h"
#include "tessary_scripted_prompts.h"
#include "tessary/app/dlg_channel_def.h"
#include "tessary/app/dlg_function_index.h"
#include "tessary/app/dlg_light.h"
#include "tessary/app/dlg_light_configuration.h"
#include "tessary/app/dlg_new.h"
#include "tessary/app/dlg_scroll.h"
#include "tessary/app/speed_box.h"
#include "tessary/fixture/fixture_vocabulary.h"
#include "tessary_ui_driver.h"

namespace {

using CT = ChannelType;
using FK = FunctionKind;

// A shown window with its scripted prompts, built anew for each case. The prompts are declared
// before the page because the page is built with a reference to them: members are created in this
// order and destroyed in reverse, so the reference stays valid as long as the page lives.
struct Pages {
    TessaryScriptedPrompts prompts;
    CDlgLight page{prompts};

    // Widgets must be visible to take the keyboard focus, which the typing and Tab tests rely on.
    Pages() { page.show(); }
    CDlgLightConfiguration& config() { return *page.configurationPage(); }
    CDlgChannelDef& channels() { return *page.channelPage(); }
    FixtureDefinition& record() { return page.record(); }
    void load(const FixtureDefinition& f)
    {
        // The record is replaced before the refresh; without the refresh the widgets would go on
        // showing the old one.
        record() = f;
        page.refreshPages();
    }
    void setCount(int count)
    {
        ui::type(config().channelCountBox(), QString::number(count));
        // Pending events are run before returning, so that a test sees the rows as they are after
        // the new count.
        QCoreApplication::processEvents();
    }
    // The list starts with type 1, so type t sits at position t - 1: Pan is at position 0, and a
    // channel without a type shows -1.
    void setType(int channel, int type) { ui::choose(channels().channelList()->typeList(channel), type - 1); }
    QComboBox* typeList(int channel) { return channels().channelList()->typeList(channel); }
};

struct SpinCase {
    const char* what;
    // In hundredths of a second: 250 is shown as 02s50.
    int panSpeed;
    // Id of the spin control: 1024 steps hundredths, 1017 whole seconds.
    int spinId;
    int delta;
    const char* shown;
};

TEST(ConfigurationPage, SpeedSpinsCarryAndBorrow)
{
    // 99 + 1 = 100 carries into the seconds as 01s00, and 100 - 1 = 99 borrows from them. At 0 a
    // step down changes nothing. Two steps of the seconds spin add 200, so 250 becomes 450, shown
    // as 04s50. A delta of 0 checks the loaded value alone.
    const SpinCase cases[] = {
        {"loaded", 250, 1024, 0, "02s50"},
        {"hundredth up", 250, 1024, 1, "02s51"},
        {"carry", 99, 1024, 1, "01s00"},
        {"borrow", 100, 1024, -1, "00s99"},
        {"floor", 0, 1024, -1, "00s00"},
        {"seconds", 250, 1017, 2, "04s50"},
    };
    for (const SpinCase& c : cases) {
        Pages p;
        FixtureDefinition f;
        f.panSpeed = c.panSpeed;
        p.load(f);
        ui::pressSpin(&p.config(), c.spinId, c.delta);
        EXPECT_EQ(p.config().panSpeedBox()->text().toStdString(), c.shown) << c.what;
    }
}

struct VersionCase {
    // Holds model and version in one text, with "-V" between them.
    const char* typeText;
    int spinId;
    int delta;
    const char* shown;
};

TEST(ConfigurationPage, VersionSpinsStayWithinRange)
{
    // Spin 1033 steps hundredths and 1032 whole numbers: 1.99 turns into 2.00, and 1.05 into 2.05.
    // A step from 99.50 to 100.50 would leave the range and is dropped, so the value stays 99.50
    // and is not moved to the limit. A text without a version part counts as 0.00, so one step
    // gives 0.01.
    const VersionCase cases[] = {
        {"X-V1.99", 1033, 1, "2.00"},
        {"X-V0.00", 1033, -1, "0.00"},
        {"X-V99.50", 1032, 1, "99.50"},
        {"X-V1.05", 1032, 1, "2.05"},
        {"X", 1033, 1, "0.01"},
    };
    for (const VersionCase& c : cases) {
        Pages p;
        FixtureDefinition f;
        f.typeText = c.typeText;
        p.load(f);
        ui::pressSpin(&p.config(), c.spinId, c.delta);
        EXPECT_EQ(p.config().versionBox()->text().toStdString(), c.shown) << c.typeText;
    }
}

TEST(ConfigurationPage, SpeedBoxTakesNoTypingButStepsByKey)
{
    Pages p;
    // Typed digits leave the box at 00s00. The keys do work: Up adds a hundredth and PageUp a
    // whole second, which together give 01s01.
    ui::type(p.config().panSpeedBox(), QStringLiteral("12"));
    EXPECT_EQ(p.config().panSpeedBox()->text(), QStringLiteral("00s00"));
    QTest::keyClick(p.config().panSpeedBox(), Qt::Key_Up);
    QTest::keyClick(p.config().panSpeedBox(), Qt::Key_PageUp);
    EXPECT_EQ(p.config().panSpeedBox()->text(), QStringLiteral("01s01"));
}

TEST(ConfigurationPage, AngleSpinsStayWithinTheirRange)
{
    Pages p;
    // Unlike the version spins, these stop at the limit when a step would pass it: 719 + 3 = 722
    // becomes 720, and 2 - 5 = -3 becomes 1.
    ui::type(p.config().panAngleBox(), QStringLiteral("719"));
    ui::pressSpin(&p.config(), 1011, 3);
    EXPECT_EQ(p.config().panAngleBox()->text(), QStringLiteral("720"));
    ui::type(p.config().tiltAngleBox(), QStringLiteral("2"));
    ui::pressSpin(&p.config(), 1014, -5);
    EXPECT_EQ(p.config().tiltAngleBox()->text(), QStringLiteral("1"));
}

TEST(ConfigurationPage, BeamRowsFollowTheBeamCount)
{
    // Before a count is chosen none of the three beam rows can be edited. A count of 2 opens rows
    // 1 and 2 and leaves row 3 closed.
    Pages p;
    for (int b = 1; b <= 3; ++b)
        EXPECT_FALSE(p.config().beamAngleBox(b)->isEnabled());
    ui::chooseText(p.config().beamCountList(), QStringLiteral("2"));
    EXPECT_TRUE(p.config().beamAngleBox(1)->isEnabled());
    EXPECT_TRUE(p.config().beamTypeList(2)->isEnabled());
    EXPECT_FALSE(p.config().beamAngleBox(3)->isEnabled());
}

TEST(ConfigurationPage, UnchosenListsAreStoredAsZero)
{
    Pages p;
    // A list without a choice has position -1, which must not reach the record. Model and version
    // are stored as one text, so even with both untouched the result is "-V0.00".
    p.config().storeToRecord();
    EXPECT_EQ(p.record().lampType, 0);
    EXPECT_EQ(p.record().beam3Type, 0);
    EXPECT_EQ(p.record().typeText, QByteArray("-V0.00"));
}

TEST(ConfigurationPage, HeaderTextsRefuseWhatTheFileCannotHold)
{
    Pages p;
    ui::type(p.config().manufacturerBox(), QStringLiteral("Ac}me"));
    EXPECT_EQ(p.config().manufacturerBox()->text(), QStringLiteral("Acme"));  // the brace alone is dropped
    // The text is typed key by key, so just the brace is refused. That gives one message, which
    // names the refused character.
    ASSERT_EQ(p.prompts.told.size(), 1);
    EXPECT_TRUE(p.prompts.told[0].contains(QStringLiteral("}")));
}

TEST(ChannelCount, OnlyAValidCountChangesTheRows)
{
    // 51 and 0 lie outside 1 to 50 and "abc" is no number, so in these cases the single row of a
    // new page stays.
    const std::pair<const char*, int> cases[] = {{"10", 10}, {"50", 50}, {"51", 1}, {"0", 1}, {"abc", 1}};
    for (const auto& [text, rows] : cases) {
        Pages p;
        // toInt gives 0 for text that is no number, so "abc" is tried first as 0 and then as
        // written; neither may change the rows.
        p.setCount(QString::fromLatin1(text).toInt() > 0 ? QString::fromLatin1(text).toInt() : 0);
        ui::type(p.config().channelCountBox(), QString::fromLatin1(text));
        QCoreApplication::processEvents();
        EXPECT_EQ(p.channels().shownRows(), rows) << text;
    }
}

TEST(ChannelCount, SpinStepsShowTheRowsAtOnce)
{
    Pages p;
    ui::pressSpin(&p.config(), 1010, 2);
    QCoreApplication::processEvents();
    // A new page shows one row, so two steps up give three.
    EXPECT_EQ(p.channels().shownRows(), 3);
}

TEST(ChannelCount, LoweringKeepsTheHiddenChannels)
{
    Pages p;
    p.setCount(10);
    p.setType(8, CT::Zoom);
    p.channels().selectChannel(8);
    // Hides channel 8 while it is selected. The selection has to go back to 0 and the entry panel
    // has to close, since both belonged to a row that is no longer shown. The record keeps the
    // Zoom type, so raising the count again brings it back.
    p.setCount(5);
    EXPECT_EQ(p.channels().shownRows(), 5);
    EXPECT_EQ(p.channels().selectedChannel(), 0);
    EXPECT_FALSE(p.channels().entryPanelShown());
    EXPECT_EQ(p.record().channels[8].type, CT::Zoom);
    p.setCount(10);
    EXPECT_EQ(p.typeList(8)->currentText(), QStringLiteral("缩放"));
}

TEST(ChannelType, ASecondPanAsksAndYesClearsTheFirst)
{
    // Both answers run from the same start. Yes moves Pan to channel 3 and unsets channel 1. After
    // No the record is unchanged, and the list of channel 3 has to go back to -1, since the user's
    // choice had already moved it to Pan.
    for (bool yes : {true, false}) {
        Pages p;
        p.setCount(3);
        p.setType(1, CT::Pan);
        // The answer is set before the choice, because the question comes up while setType is
        // still running.
        p.prompts.yesNo = {yes};
        p.setType(3, CT::Pan);
        ASSERT_EQ(p.prompts.asked, QStringList{QStringLiteral("通道类型已受影响，确定吗？")});
        EXPECT_EQ(p.prompts.captions.value(0), QStringLiteral("通道类型: X轴"));
        EXPECT_EQ(p.prompts.preselections.value(0), TessaryPrompts::Preselected::No);  // it clears a channel
        EXPECT_EQ(p.record().channels[1].type, yes ? CT::Unset : CT::Pan);
        EXPECT_EQ(p.typeList(1)->currentIndex(), yes ? -1 : 0);
        EXPECT_EQ(p.record().channels[3].type, yes ? CT::Pan : CT::Unset);
        EXPECT_EQ(p.typeList(3)->currentIndex(), yes ? 0 : -1);
    }
}

TEST(ChannelType, AFourthRgbRedTakesIndexOne)
{
    Pages p;
    p.setCount(4);
    // The first three reds get indexes 1, 2 and 3 without a question, since each finds a free one.
    for (int ch = 1; ch <= 3; ++ch)
        p.setType(ch, CT::RgbR);
    EXPECT_EQ(p.record().channels[3].index, 3);
    p.prompts.yesNo = {true};
    // No index is free for a fourth red, so it falls back to 1. Channel 1 holds that index, which
    // leads to one question and, after Yes, to an unset channel 1.
    p.setType(4, CT::RgbR);
    EXPECT_EQ(p.prompts.asked.size(), 1);
    EXPECT_EQ(p.record().channels[4].index, 1);
    EXPECT_EQ(p.record().channels[1].type, CT::Unset);
    EXPECT_TRUE(p.channels().indexPanelShown());
    EXPECT_EQ(p.channels().rightTitle(), QStringLiteral("通道 4 -- RGB-R"));
}

TEST(ChannelType, ChangingTheTypeDropsNameAndEntries)
{
    Pages p;
    FixtureDefinition f;
    f.channels = {{1, channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "Dim", 0, 255, 0)})}};
    p.load(f);
    // The Brightness entry belongs to the dimmer, so it must not survive under the new type.
    p.setType(1, CT::Gobo);
    EXPECT_TRUE(p.record().channels[1].functions.isEmpty());
    p.setType(1, CT::CustomChannel);
    // Blanks around the name are trimmed before it is stored.
    ui::type(p.channels().indexPanel()->nameBox(), QStringLiteral(" Fan "));
    EXPECT_EQ(p.record().channels[1].name, QByteArray("Fan"));
    p.setType(1, CT::Zoom);
    EXPECT_TRUE(p.record().channels[1].name.isEmpty());
}

TEST(IndexPanel, ChoosingAHeldIndexAsks)
{
    Pages p;
    p.setCount(2);
    p.setType(1, CT::ColorMixing);
    p.setType(2, CT::ColorMixing);
    // Channel 2 got index 2 because channel 1 already had 1. Picking position 0, which is index 1,
    // would therefore take it from channel 1. After No the list has to return to position 1 to
    // agree with the record; after Yes channel 1 loses its type, and its list shows no choice.
    EXPECT_EQ(p.record().channels[2].index, 2);
    p.prompts.yesNo = {false};
    ui::choose(p.channels().indexPanel()->indexList(), 0);
    EXPECT_EQ(p.record().channels[2].index, 2);
    EXPECT_EQ(p.channels().indexPanel()->indexList()->currentIndex(), 1);
    p.prompts.yesNo = {true};
    ui::choose(p.channels().indexPanel()->indexList(), 0);
    EXPECT_EQ(p.record().channels[2].index, 1);
    EXPECT_EQ(p.record().channels[1].type, CT::Unset);
    EXPECT_EQ(p.typeList(1)->currentIndex(), -1);
}

struct StoredNameCase {
    const char* what;
    bool paste;         // the whole text at once, as a paste puts it in
    const char* input;  // UTF-8
    const char* shown;
};

// A refused character must leave the record as the box shows it, or a name that looks clean is
// refused when saving.
TEST(IndexPanel, CustomNameStoresWhatTheBoxShows)
{
    // Typing loses just the refused character, while a paste is refused as a whole and leaves the
    // box empty. Each case must give a single message, and the record must equal the box.
    const StoredNameCase cases[] = {
        {"typed, comma last", false, "Amber,", "Amber"},
        {"typed, quote inside", false, "Am\"ber", "Amber"},
        {"pasted with a comma", true, "Amber,", ""},
    };
    for (const StoredNameCase& c : cases) {
        Pages p;
        p.setType(1, CT::ColorMixing);
        QLineEdit* box = p.channels().indexPanel()->nameBox();
        if (c.paste) {
            box->setFocus();
            // insert() puts the text in as one change, where ui::type goes key by key.
            box->insert(QString::fromUtf8(c.input));
        } else {
            ui::type(box, QString::fromUtf8(c.input));
        }
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown)) << c.what;
        EXPECT_EQ(p.record().channels[1].name, QByteArray(c.shown)) << c.what;
        EXPECT_EQ(p.prompts.told.size(), 1) << c.what;
    }
}

// Takes complete entries, since the editor tests also look at kinds, names and rates and not just
// at the ranges.
FixtureDefinition dimmerWith(const QList<FunctionEntry>& entries)
{
    FixtureDefinition f;
    f.channels = {{1, channel(CT::Dimmer, -1, {}, entries)}};
    return f;
}

TEST(EntryEditor, OffersOnlyTheFreeValues)
{
    Pages p;
    p.load(dimmerWith({entry(FK::Brightness, 1, "a", 0, 99, 0), entry(FK::Strobe, 1, "b", 150, 255, 150)}));
    p.channels().selectChannel(1);
    // The checks below run only if the editor opens. Without this flag the test would pass even
    // when the click did nothing.
    bool checked = false;
    // The click on New opens the editor modally, so the checks sit in this callback, which has to
    // be set before the click.
    p.prompts.onModal = [&](QDialog& d) {
        // A cast to a reference throws if another dialog was opened, so a wrong dialog fails the
        // test.
        auto& e = dynamic_cast<CDlgNew&>(d);
        EXPECT_EQ(e.firstList()->count(), 50);
        EXPECT_EQ(e.firstList()->currentText(), QStringLiteral("100"));
        EXPECT_EQ(e.firstList()->itemText(49), QStringLiteral("149"));
        CDlgNew::chooseValue(e.firstList(), 120);
        // 120 to 149 makes 30 values. No last value is chosen for the user, and without one there
        // is no range to pick a default from, so that list stays disabled.
        EXPECT_EQ(e.lastList()->count(), 30);
        EXPECT_EQ(e.lastList()->itemText(0), QStringLiteral("120"));
        EXPECT_EQ(e.lastList()->currentIndex(), -1);
        EXPECT_FALSE(e.defaultList()->isEnabled());
        CDlgNew::chooseValue(e.lastList(), 140);
        // 120 to 140 makes 21 values, and the middle one is selected.
        EXPECT_EQ(e.defaultList()->count(), 21);
        EXPECT_EQ(e.defaultList()->currentText(), QStringLiteral("130"));
        CDlgNew::chooseValue(e.firstList(), 125);  // the chosen last value stays
        EXPECT_EQ(e.lastList()->currentText(), QStringLiteral("140"));
        // The default follows the new range: (125 + 140) / 2 = 132.5, rounded down.
        EXPECT_EQ(e.defaultList()->currentText(), QStringLiteral("132"));
        checked = true;
        return int(QDialog::Rejected);
    };
    ui::click(p.channels().newButton());
    EXPECT_TRUE(checked);
}

TEST(EntryEditor, RefusesOkUntilLastAndDefaultAreChosen)
{
    Pages p;
    p.load(dimmerWith({}));
    p.channels().selectChannel(1);
    p.prompts.onModal = [&](QDialog& d) {
        auto& e = dynamic_cast<CDlgNew&>(d);
        CDlgNew::chooseValue(e.firstList(), 3);
        CDlgNew::chooseValue(e.firstList(), 0);  // no last value was chosen, so none appears
        EXPECT_EQ(e.lastList()->currentIndex(), -1);
        ui::click(e.okButton());
        // The result is Rejected from the start, so this holds only if OK did not accept the
        // dialog. The message names the missing value.
        EXPECT_EQ(e.result(), int(QDialog::Rejected));
        EXPECT_EQ(p.prompts.told.value(0), QStringLiteral("请选择最后一个DMX水平值。"));
        return e.result();
    };
    ui::click(p.channels().newButton());
    // A refused OK must leave the channel without a new entry.
    EXPECT_TRUE(p.record().channels[1].functions.isEmpty());
}

TEST(EntryEditor, ShowsRatesAndIndexByKind)
{
    Pages p;
    p.load(dimmerWith({}));
    p.channels().selectChannel(1);
    p.prompts.onModal = [&](QDialog& d) {
        auto& e = dynamic_cast<CDlgNew&>(d);
        EXPECT_EQ(e.kindList()->count(), 3);
        EXPECT_TRUE(e.indexShown());
        EXPECT_TRUE(e.ratesShown());
        EXPECT_EQ(e.minRateText()->text(), QStringLiteral("0%"));
        e.minRateSlider()->setValue(7);
        // Numbers above zero are padded to two digits, so 7 shows as 07%, but zero shows as plain
        // 0%.
        EXPECT_EQ(e.minRateText()->text(), QStringLiteral("07%"));
        ui::chooseText(e.kindList(), QStringLiteral("光闸"));
        // The index depends on the kind: Shutter has none, so changing the kind hides the list
        // while the dialog is open.
        EXPECT_FALSE(e.indexShown());
        return int(QDialog::Rejected);
    };
    ui::click(p.channels().newButton());
    FixtureDefinition gobo;
    gobo.channels = {{1, channel(CT::Gobo)}};
    p.load(gobo);
    // The page now holds another record, so the channel is selected again; New refuses to work
    // without one.
    p.channels().selectChannel(1);
    p.prompts.onModal = [&](QDialog& d) {
        auto& e = dynamic_cast<CDlgNew&>(d);
        EXPECT_FALSE(e.ratesShown());  // "图案" has no rates
        // A Gobo entry has a choice of two indexes, matching the two groups used for gobo
        // channels.
        EXPECT_EQ(e.indexList()->count(), 2);
        return int(QDialog::Rejected);
    };
    ui::click(p.channels().newButton());
}

TEST(EntryEditor, EditKeepsTheEntryInValueOrder)
{
    Pages p;
    p.load(dimmerWith({entry(FK::Brightness, 1, "low", 0, 9, 5, 0, 100), entry(FK::Strobe, 2, "high", 200, 255, 210, 10, 20)}));
    p.channels().selectChannel(1);
    p.channels().selectEntry(1);
    p.prompts.onModal = [&](QDialog& d) {
        auto& e = dynamic_cast<CDlgNew&>(d);
        // First checks that the editor opens with the stored entry's own values instead of the
        // suggestions for a new one.
        EXPECT_EQ(e.kindList()->currentText(), QStringLiteral("频闪"));
        EXPECT_EQ(e.indexList()->currentText(), QStringLiteral("2"));
        EXPECT_EQ(e.nameBox()->text(), QStringLiteral("high"));
        EXPECT_EQ(e.defaultList()->currentText(), QStringLiteral("210"));
        EXPECT_EQ(e.maxRateSlider()->value(), 20);
        // The entry being edited frees its own 200-255, so with 0-9 taken the free range is 10-255
        // and both 10 and 19 are on offer.
        EXPECT_TRUE(CDlgNew::chooseValue(e.firstList(), 10));
        EXPECT_TRUE(CDlgNew::chooseValue(e.lastList(), 19));
        ui::click(e.okButton());
        return e.result();
    };
    ui::click(p.channels().editButton());
    const QList<FunctionEntry>& entries = p.record().channels[1].functions;
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].min, 10);
    EXPECT_EQ(entries[1].max, 19);
    // The old default 210 lies outside 10-19 and gives way to the middle: (10 + 19) / 2 = 14.5,
    // rounded down.
    EXPECT_EQ(entries[1].defaultValue, 14);
}

TEST(EntryList, RefusalsNameWhatIsMissing)
{
    Pages p;
    p.load(dimmerWith({entry(FK::Brightness, 1, "all", 0, 255, 0)}));
    // The order of the clicks matters, as each meets a different obstacle: New without a channel,
    // New on a channel whose 0-255 is fully taken, and Edit without a selected entry.
    ui::click(p.channels().newButton());
    p.channels().selectChannel(1);
    ui::click(p.channels().newButton());
    ui::click(p.channels().editButton());
    EXPECT_EQ(p.prompts.told, (QStringList{QStringLiteral("请选择通道。"), QStringLiteral("无有效的DMX值可以使用。"),
                                           QStringLiteral("请选择效果类型。")}));
    // The refusals must come before any editor opens.
    EXPECT_EQ(p.prompts.modalCount, 0);
}

TEST(EntryList, DeletingTheLastEntryClearsTheSelection)
{
    Pages p;
    p.load(dimmerWith({entry(FK::Brightness, 1, "a", 0, 9, 0), entry(FK::Brightness, 1, "b", 10, 19, 10)}));
    p.channels().selectChannel(1);
    p.channels().selectEntry(1);
    p.prompts.yesNo = {true};
    ui::click(p.channels().deleteButton());
    EXPECT_EQ(p.prompts.asked.value(0), QStringLiteral("确定删除此预设值吗？"));
    // No is preselected because Yes removes data.
    EXPECT_EQ(p.prompts.preselections.value(0), TessaryPrompts::Preselected::No);
    EXPECT_EQ(p.record().channels[1].functions.size(), 1);
    // Entry 1 was the last in the list, so keeping its position would point past the end.
    EXPECT_EQ(p.channels().selectedEntry(), -1);
    // The deletion cleared the selection, so an entry is selected again before No is tried.
    p.channels().selectEntry(0);
    p.prompts.yesNo = {false};
    ui::click(p.channels().deleteButton());
    EXPECT_EQ(p.record().channels[1].functions.size(), 1);
}

TEST(EntryEditor, NamesRefuseCommasAndQuotes)
{
    Pages p;
    p.load(dimmerWith({}));
    p.channels().selectChannel(1);
    p.prompts.onModal = [&](QDialog& d) {
        auto& e = dynamic_cast<CDlgNew&>(d);
        ui::type(e.nameBox(), QStringLiteral("a,b\"c"));
        EXPECT_EQ(e.nameBox()->text(), QStringLiteral("abc"));
        return int(QDialog::Rejected);
    };
    ui::click(p.channels().newButton());
    // Comma and quote are refused one by one as they are typed, which gives two messages and
    // leaves the other letters.
    EXPECT_EQ(p.prompts.told.size(), 2);
}

}  // namespace

namespace {

TEST(Keyboard, TabWalksTheConfigurationPageInRecordOrder)
{
    Pages p;
    // focusWidget() reports only the active window's focus, and a test run may not activate the
    // window by itself.
    QApplication::setActiveWindow(&p.page);
    p.config().modelBox()->setFocus();
    const QList<QWidget*> expected = {p.config().versionBox(), p.config().manufacturerBox(), p.config().lampTypeList(),
                                      p.config().channelCountBox()};
    for (QWidget* next : expected) {
        // The key goes to whichever widget has the focus now, so each stop depends on the one
        // before it. After a wrong stop the later ones are likely to fail too, and the first
        // failure is the one to look at.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST(Wheel, PassingOverAChannelTypeListChangesNothing)
{
    Pages p;
    p.setCount(2);
    p.setType(1, CT::Dimmer);
    QComboBox* list = p.typeList(1);
    const QPointF at(5, 5);
    // A y delta of -120 is one notch of a common mouse wheel, which would move an ordinary combo
    // box to its next item.
    QWheelEvent wheel(at, list->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(list->currentText(), QStringLiteral("调光"));
    EXPECT_EQ(p.record().channels[1].type, CT::Dimmer);
    // Qt passes a wheel event that is not accepted on to the parent widget, so the wheel can still
    // scroll what lies around the list.
    EXPECT_FALSE(wheel.isAccepted());
}

}  // namespace
