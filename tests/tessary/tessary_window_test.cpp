// The program's window: the golden fixture built by hand and saved, open and save again, and
// the prompts of New, Open, Save and closing.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "controls/my_color_button.h"
#include "controls/my_numeric_edit.h"
#include "fixture_builders.h"
#include "tessary_scripted_prompts.h"
#include "tessary/app/dlg_channel_def.h"
#include "tessary/app/dlg_fixture_check.h"
#include "tessary/app/dlg_function_index.h"
#include "tessary/app/dlg_light.h"
#include "tessary/app/dlg_light_configuration.h"
#include "tessary/app/dlg_scroll.h"
#include "tessary/app/main_frame.h"
#include "tessary/app/speed_box.h"
#include "tessary/app/tessary_view.h"
#include "tessary/fixture/fixture_vocabulary.h"
#include "tessary_ui_driver.h"

namespace {

using CT = ChannelType;
using FK = FunctionKind;
using Answer = TessaryPrompts::Answer;

QString golden(const char* name)
{
    return QStringLiteral(FIXTURE_GOLDEN_DIR "/") + QString::fromLatin1(name);
}

// One test's own program window, with scripted answers and a temporary folder. prompts stands
// before frame because the frame is given its address: members are destroyed in reverse order, so
// the frame goes first.
struct Window {
    TessaryScriptedPrompts prompts;
    CMainFrame frame{&prompts};
    QTemporaryDir dir;

    Window() { frame.show(); }
    CTessaryView& view() { return *frame.view(); }
    CDlgLight& page() { return *view().mainPage(); }
    CDlgLightConfiguration& config() { return *page().configurationPage(); }
    CDlgChannelDef& channels() { return *page().channelPage(); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Channels and types count from 1 but list positions from 0, so type 1 is picked at position
    // 0.
    void setType(int channel, int type)
    {
        ui::choose(channels().channelList()->typeList(channel), type - 1);
    }
    // Assigning the list drops any path left over from an earlier step, so the save dialog is
    // answered with this file.
    bool saveAs(const QString& file)
    {
        prompts.saveFiles = {file};
        return view().onFileSaveAs();
    }
};

// The fixture of golden/shutter_rgb_gobo.dat, entered through the pages.
void enterShutterRgbGobo(Window& w)
{
    CDlgLightConfiguration& c = w.config();
    ui::type(c.modelBox(), QStringLiteral("Spot575"));
    ui::type(c.versionBox(), QStringLiteral("2.10"));
    ui::type(c.manufacturerBox(), QStringLiteral("Acme Lighting"));
    ui::chooseText(c.lampTypeList(), QStringLiteral("摇头灯"));
    ui::type(c.channelCountBox(), QStringLiteral("8"));
    ui::chooseText(c.speedStyleList(), QStringLiteral("数据"));
    ui::type(c.panAngleBox(), QStringLiteral("540"));
    ui::type(c.tiltAngleBox(), QStringLiteral("265"));
    // The speeds are entered by clicks on the spin buttons instead of typing, which takes the
    // stepping code into the test as well.
    ui::pressSpin(&c, 1017, 3);   // pan seconds
    ui::pressSpin(&c, 1024, 20);  // pan hundredths
    ui::pressSpin(&c, 1019, 2);
    ui::pressSpin(&c, 1028, 75);
    ui::chooseText(c.beamCountList(), QStringLiteral("2"));
    ui::type(c.beamAngleBox(1), QStringLiteral("18"));
    ui::chooseText(c.beamTypeList(1), QStringLiteral("点状"));
    ui::type(c.beamAngleBox(2), QStringLiteral("25"));
    ui::chooseText(c.beamTypeList(2), QStringLiteral("染色"));
    QCoreApplication::processEvents();  // the posted channel count

    ui::click(w.page().channelButton());
    // The steps below set types up to channel 8, so they need all eight rows. A failure here
    // returns from this function only; the calling test goes on and tries to save.
    ASSERT_EQ(w.channels().shownRows(), 8);
    w.setType(1, CT::Dimmer);
    // The values are kind, index, name, first, last and default, then the two rates. Dim covers 16
    // to 255 and the two shutter entries 0 to 7 and 8 to 15, so together they fill the channel's 0
    // to 255 without a gap or overlap.
    ui::addEntry(w.channels(), w.prompts, {FK::Brightness, 1, QStringLiteral("Dim"), 16, 255, 16, 0, 100});
    ui::addEntry(w.channels(), w.prompts, {FK::Shutter, -1, QStringLiteral("Closed"), 0, 7, 0});
    ui::addEntry(w.channels(), w.prompts, {FK::Shutter, -1, QStringLiteral("Open"), 8, 15, 8});
    w.setType(2, CT::RgbR);
    w.setType(3, CT::RgbG);
    w.setType(4, CT::RgbB);
    w.setType(5, CT::ColorMixing);
    // This channel gets no entries. An item is picked in the index panel and then a name is typed
    // in the same panel.
    ui::choose(w.channels().indexPanel()->indexList(), 1);
    ui::type(w.channels().indexPanel()->nameBox(), QStringLiteral("Amber"));
    w.setType(6, CT::Gobo);
    ui::addEntry(w.channels(), w.prompts, {FK::Gobo, 1, QStringLiteral("Open"), 0, 9, 0});
    ui::addEntry(w.channels(), w.prompts, {FK::Gobo, 1, QStringLiteral("Gobo1"), 10, 19, 10});
    ui::addEntry(w.channels(), w.prompts, {FK::GoboWheelRotation, 1, QStringLiteral("Scroll"), 20, 255, 128, 10, 90});
    w.setType(7, CT::Gobo);
    // These entries use index 2 where those of channel 6 use 1, so the two gobo channels differ in
    // the saved file.
    ui::addEntry(w.channels(), w.prompts, {FK::Gobo, 2, QStringLiteral("Fixed"), 0, 63, 0});
    ui::addEntry(w.channels(), w.prompts, {FK::GoboRotation, 2, QStringLiteral("Spin"), 64, 255, 128, 0, 100});
    w.setType(8, CT::CustomChannel);
    ui::type(w.channels().indexPanel()->nameBox(), QStringLiteral("Fan"));
}

TEST(TessaryWindow, GoldenFixtureBuiltByHandSavesByteForByte)
{
    Window w;
    enterShutterRgbGobo(w);
    // The joined messages are printed on failure, so that a refused save shows what the program
    // told the user.
    ASSERT_TRUE(w.saveAs(w.path("built.dat"))) << w.prompts.told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(readFileBytes(w.path("built.dat")).toStdString(), readFileBytes(golden("shutter_rgb_gobo.dat")).toStdString());
    // Channel 1 has three entries, channel 6 three and channel 7 two. A problem list would be a
    // ninth dialog.
    EXPECT_EQ(w.prompts.modalCount, 8);  // the eight entries; no problem list
}

// Reading a file and writing it again must lose nothing, so the copy is compared byte by byte. A
// fresh window for each file keeps one from influencing the next.
TEST(TessaryWindow, OpenThenSaveUnderAnotherNameIsIdentical)
{
    for (const char* name : {"shutter_rgb_gobo.dat", "gbk_names.dat", "three_channels.dat"}) {
        Window w;
        w.prompts.yesNoCancel = {Answer::No};
        w.prompts.openFiles = {golden(name)};
        w.view().onFileOpen();
        // A file that cannot be read is reported through tell, so an empty list means that the
        // open worked.
        ASSERT_TRUE(w.prompts.told.isEmpty()) << name;
        ASSERT_TRUE(w.saveAs(w.path("copy.dat"))) << name;
        EXPECT_EQ(readFileBytes(w.path("copy.dat")).toStdString(), readFileBytes(golden(name)).toStdString()) << name;
    }
}

TEST(TessaryWindow, OpenShowsTheHeaderValues)
{
    Window w;
    w.prompts.yesNoCancel = {Answer::No};
    w.prompts.openFiles = {golden("three_channels.dat")};
    w.view().onFileOpen();
    EXPECT_EQ(w.config().panAngleBox()->text(), QStringLiteral("540"));
    EXPECT_EQ(w.config().tiltAngleBox()->text(), QStringLiteral("270"));
    EXPECT_EQ(w.config().panSpeedBox()->text(), QStringLiteral("02s50"));
    EXPECT_EQ(w.config().modelBox()->text(), QStringLiteral("MH230"));
    EXPECT_EQ(w.config().versionBox()->text(), QStringLiteral("1.05"));
    EXPECT_EQ(w.channels().shownRows(), 3);
    EXPECT_EQ(w.channels().channelList()->typeList(3)->currentText(), QStringLiteral("调光"));
    // Angle boxes are enabled only for beams in use: here the first is and the second is not.
    EXPECT_TRUE(w.config().beamAngleBox(1)->isEnabled());
    EXPECT_FALSE(w.config().beamAngleBox(2)->isEnabled());
}

// Tries a malformed file and then one that does not exist. Both must end in a message and leave
// the typed model in place.
TEST(TessaryWindow, FailedOpenKeepsTheEdits)
{
    Window w;
    ui::type(w.config().modelBox(), QStringLiteral("Mine"));
    QFile bad(w.path("bad.dat"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\"Kelvo_Light\"<1>,\"TYPE\":{x}");
    // Closing writes the buffered bytes out before the view reads the file.
    bad.close();
    // Two answers, because the window is still modified after the first failure and the second
    // open asks again. With one answer the second question would be cancelled and no second
    // message would come.
    w.prompts.yesNoCancel = {Answer::No, Answer::No};
    w.prompts.openFiles = {w.path("bad.dat"), w.path("missing.dat")};
    w.view().onFileOpen();
    // An ASSERT, since the next line reads element 0.
    ASSERT_EQ(w.prompts.told.size(), 1);
    EXPECT_EQ(w.prompts.told[0], QStringLiteral("读取文件失败，文件格式不正确或者文件已损坏。"));
    EXPECT_EQ(w.config().modelBox()->text(), QStringLiteral("Mine"));
    w.view().onFileOpen();
    EXPECT_EQ(w.prompts.told.size(), 2);
    EXPECT_EQ(w.config().modelBox()->text(), QStringLiteral("Mine"));
}

// The question about saving comes before the file dialog, so Cancel must leave the queued file
// untaken.
TEST(TessaryWindow, OpenAsksToSaveFirstAndCancelStops)
{
    Window w;
    ui::type(w.config().modelBox(), QStringLiteral("Mine"));
    w.prompts.yesNoCancel = {Answer::Cancel};
    w.prompts.openFiles = {golden("three_channels.dat")};
    w.view().onFileOpen();
    EXPECT_EQ(w.prompts.asked, QStringList{QStringLiteral("是否保存文件?")});
    EXPECT_EQ(w.prompts.openFiles.size(), 1);  // never asked for a file
}

// One way to answer the question on closing. An empty saveFiles means that the save dialog is
// cancelled; closes is what close() should return.
struct PromptCase {
    const char* what;
    QList<Answer> closeAnswers;
    QStringList saveFiles;
    bool closes;
};

TEST(TessaryWindow, CloseKeepsTheWindowUnlessSavedOrDeclined)
{
    const PromptCase cases[] = {
        {"cancel", {Answer::Cancel}, {}, false},
        {"yes, save dialog cancelled", {Answer::Yes}, {}, false},
        {"yes, save fails", {Answer::Yes}, {QStringLiteral("/nonexistent-folder/x.dat")}, false},
        {"no", {Answer::No}, {}, true},
    };
    for (const PromptCase& c : cases) {
        Window w;
        // The type marks the window as modified and also spares the save a problem list. An
        // untyped channel would bring one up, and without an onModal hook it is rejected, so the
        // failing write would never be reached.
        w.setType(1, CT::Pan);
        ui::type(w.config().modelBox(), QStringLiteral("Kept"));
        w.prompts.yesNoCancel = c.closeAnswers;
        w.prompts.saveFiles = c.saveFiles;
        EXPECT_EQ(w.frame.close(), c.closes) << c.what;
        // A refused close must leave the window on screen, not just return false.
        EXPECT_EQ(w.frame.isVisible(), !c.closes) << c.what;
        EXPECT_EQ(w.config().modelBox()->text(), QStringLiteral("Kept")) << c.what;
        // The record is compared in the closing case too: declining to save does not reset it.
        EXPECT_EQ(w.page().record().channels[1].type, CT::Pan) << c.what;
        // value(0) gives an empty string if nothing was asked, so the test fails here instead of
        // reading past the end.
        EXPECT_EQ(w.prompts.captions.value(0), QStringLiteral("提示")) << c.what;
    }
}

// There is no current file yet, so Yes leads on to the save dialog, and close() succeeds once the
// file is written.
TEST(TessaryWindow, CloseAfterASaveWritesTheFile)
{
    Window w;
    w.setType(1, CT::Pan);
    w.prompts.yesNoCancel = {Answer::Yes};
    w.prompts.saveFiles = {w.path("closing.dat")};
    EXPECT_TRUE(w.frame.close());
    EXPECT_TRUE(QFile::exists(w.path("closing.dat")));
}

// New asks a plain yes/no question. Keeping the edits therefore means saying Yes and then
// cancelling the file dialog, which is the first block; the second declines and expects a full
// reset.
TEST(TessaryWindow, NewResetsOnlyWhenTheSaveHappenedOrWasDeclined)
{
    {
        Window w;
        w.setType(1, CT::Pan);
        ui::type(w.config().modelBox(), QStringLiteral("Kept"));
        w.prompts.yesNo = {true};  // save, then cancel the file dialog
        w.view().onFileNew();
        EXPECT_EQ(w.config().modelBox()->text(), QStringLiteral("Kept"));
        EXPECT_EQ(w.page().record().channels[1].type, CT::Pan);
    }
    {
        Window w;
        ui::type(w.config().channelCountBox(), QStringLiteral("4"));
        // Lets the posted count of 4 take effect. Otherwise the later check for one row would pass
        // without any reset.
        QCoreApplication::processEvents();
        w.setType(1, CT::Pan);
        ui::type(w.config().modelBox(), QStringLiteral("Gone"));
        w.prompts.yesNo = {false};
        w.view().onFileNew();
        EXPECT_TRUE(w.config().modelBox()->text().isEmpty());
        EXPECT_EQ(w.config().channelCountBox()->text(), QStringLiteral("1"));
        EXPECT_EQ(w.channels().shownRows(), 1);
        // Position -1 means that no type is chosen.
        EXPECT_EQ(w.channels().channelList()->typeList(1)->currentIndex(), -1);
        // Compares the whole record with a default one, which also catches leftovers in fields
        // that the checks above do not look at.
        EXPECT_TRUE(w.page().record() == FixtureDefinition{});
    }
}

TEST(TessaryWindow, SaveListsProblemsAndGoesToTheChannel)
{
    Window w;
    ui::type(w.config().channelCountBox(), QStringLiteral("3"));
    QCoreApplication::processEvents();
    w.setType(1, CT::Pan);
    w.setType(3, CT::Tilt);
    int listed = 0;
    // Takes the place of the dialog's event loop: it counts the problems, presses the button that
    // leads to the channel and hands back the dialog's result. The cast throws if another kind of
    // dialog is run.
    w.prompts.onModal = [&](QDialog& dialog) {
        auto& check = dynamic_cast<CDlgFixtureCheck&>(dialog);
        listed = check.problemList()->count();
        ui::click(check.goToButton());
        return check.result();
    };
    // Queued so that a save which wrongly went on would write this file and fail the last check.
    w.prompts.saveFiles = {w.path("x.dat")};
    EXPECT_FALSE(w.view().onFileSave());
    EXPECT_EQ(listed, 1);  // channel 2 has no type
    EXPECT_TRUE(w.page().channelPageShown());
    EXPECT_EQ(w.channels().selectedChannel(), 2);
    EXPECT_FALSE(QFile::exists(w.path("x.dat")));
}

// The refused 60 never reaches the rows, yet the save is still held up by a problem list, and this
// one offers no way past it.
TEST(TessaryWindow, ProblemsThatBlockCannotBeSavedAnyway)
{
    Window w;
    ui::type(w.config().channelCountBox(), QStringLiteral("60"));  // refused by the box
    QCoreApplication::processEvents();
    EXPECT_EQ(w.channels().shownRows(), 1);
    w.setType(1, CT::Pan);
    // Starts as true so that the check below also fails when the dialog never opens.
    bool saveAnywayShown = true;
    w.prompts.onModal = [&](QDialog& dialog) {
        auto& check = dynamic_cast<CDlgFixtureCheck&>(dialog);
        saveAnywayShown = !check.saveAnywayButton()->isHidden();
        // Pressing the hidden button must not get the save through either.
        ui::click(check.saveAnywayButton());
        return check.result();
    };
    w.prompts.saveFiles = {w.path("x.dat")};
    EXPECT_FALSE(w.view().onFileSave());
    EXPECT_FALSE(saveAnywayShown);
    EXPECT_FALSE(QFile::exists(w.path("x.dat")));
}

// Channel 2 is left without a type. That is listed as a problem, but one the user may accept, so
// the same save that stops elsewhere goes through here.
TEST(TessaryWindow, WarningsCanBeSavedAnyway)
{
    Window w;
    ui::type(w.config().channelCountBox(), QStringLiteral("2"));
    QCoreApplication::processEvents();
    w.setType(1, CT::Pan);
    w.prompts.onModal = [&](QDialog& dialog) {
        auto& check = dynamic_cast<CDlgFixtureCheck&>(dialog);
        ui::click(check.saveAnywayButton());
        return check.result();
    };
    EXPECT_TRUE(w.saveAs(w.path("x.dat")));
    // Looks into the bytes on disk, to make sure that channel 1 was really written and not just
    // that the save reported success.
    EXPECT_TRUE(readFileBytes(w.path("x.dat")).contains("<1>'PAN',\"LampFunction\""));
}

TEST(TessaryWindow, FrameIsFixedWithTheMenu)
{
    Window w;
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(w.frame.minimumSize(), QSize(725, 490));
    EXPECT_EQ(w.frame.maximumSize(), QSize(725, 490));
    // The button of the page shown has one colour and the other button the second. The click below
    // must swap both, not just light up the new one.
    EXPECT_EQ(w.page().configurationButton()->faceColor(), QColor(255, 162, 50));
    EXPECT_EQ(w.page().channelButton()->faceColor(), QColor(225, 230, 234));
    ui::click(w.page().channelButton());
    EXPECT_EQ(w.page().channelButton()->faceColor(), QColor(255, 162, 50));
    EXPECT_EQ(w.page().configurationButton()->faceColor(), QColor(225, 230, 234));
}

// The document: the file being edited is remembered, named in the title and saved to again.
TEST(TessaryWindow, SaveGoesBackToTheCurrentFileAndSaveAsAsks)
{
    Window w;
    ASSERT_TRUE(QDir(w.dir.path()).mkdir(QStringLiteral("标准灯具库文件")));
    const QString library = w.dir.filePath(QStringLiteral("标准灯具库文件"));
    // Candidates are tried in order and the first folder that exists is taken, so "not-there" is
    // passed over.
    w.view().setLibraryFolderCandidates({w.path("not-there"), library});
    w.setType(1, CT::Pan);
    ui::type(w.config().modelBox(), QStringLiteral("Spot575"));
    const QString first = library + QStringLiteral("/Spot575.dat");
    w.prompts.saveFiles = {first};
    ASSERT_TRUE(w.view().onFileSave());
    // The proposal is built from the library folder, the model and ".dat". The scripted answer is
    // the same path, as if the user had just accepted it.
    EXPECT_EQ(w.prompts.proposedSaves, QStringList{first});
    EXPECT_EQ(w.view().currentFile(), first);
    EXPECT_EQ(w.frame.windowTitle(), QStringLiteral("Spot575.dat - tessary 1.0"));
    EXPECT_TRUE(w.frame.statusBar()->currentMessage().startsWith(QStringLiteral("已保存")));

    ui::type(w.config().panAngleBox(), QStringLiteral("540"));
    // saveFiles is empty by now, so a save that still asked would be cancelled and return false.
    ASSERT_TRUE(w.view().onFileSave());
    EXPECT_EQ(w.prompts.proposedSaves.size(), 1);  // no dialog: the current file
    EXPECT_TRUE(readFileBytes(first).contains("540"));

    const QString second = w.path("other.dat");
    w.prompts.saveFiles = {second};
    ASSERT_TRUE(w.view().onFileSaveAs());
    EXPECT_EQ(w.prompts.proposedSaves.value(1), first);
    // Save As moves the document to the new file, so the current file and the title follow it.
    EXPECT_EQ(w.view().currentFile(), second);
    EXPECT_EQ(w.frame.windowTitle(), QStringLiteral("other.dat - tessary 1.0"));
}

// None of the candidate folders exists, so the proposals are bare file names. Both dialogs are
// cancelled, as saveFiles is empty, and a cancelled save must leave the document without a current
// file.
TEST(TessaryWindow, ANewFileIsProposedByItsModelOrAsFileDat)
{
    Window w;
    w.view().setLibraryFolderCandidates({w.path("not-there")});
    // Without a type the problem list would stop the save before a name is proposed.
    w.setType(1, CT::Pan);
    w.view().onFileSave();  // cancelled
    ui::type(w.config().modelBox(), QStringLiteral("Wash"));
    w.view().onFileSave();
    EXPECT_EQ(w.prompts.proposedSaves, (QStringList{QStringLiteral("file.dat"), QStringLiteral("Wash.dat")}));
    EXPECT_TRUE(w.view().currentFile().isEmpty());
    EXPECT_EQ(w.frame.windowTitle(), QStringLiteral("tessary 1.0"));
}

// One command on a touched or untouched window; asks tells whether the question about saving is
// expected.
struct ChangeCase {
    const char* what;
    bool edit;
    int command;  // 0 New, 1 Open, 2 close
    bool asks;
};

TEST(TessaryWindow, AsksToSaveOnlyWhenSomethingChanged)
{
    const ChangeCase cases[] = {
        {"new, untouched", false, 0, false}, {"new, edited", true, 0, true},
        {"open, untouched", false, 1, false}, {"open, edited", true, 1, true},
        {"close, untouched", false, 2, false}, {"close, edited", true, 2, true},
    };
    for (const ChangeCase& c : cases) {
        Window w;
        if (c.edit)
            w.setType(1, CT::Pan);
        // New takes its answer from yesNo, Open and closing from yesNoCancel. Both are filled so
        // that the same setup serves the three commands.
        w.prompts.yesNo = {false};
        w.prompts.yesNoCancel = {Answer::No};
        switch (c.command) {
        case 0: w.view().onFileNew(); break;
        // openFiles is empty, so the command ends at the file dialog. Only the question before it
        // matters here.
        case 1: w.view().onFileOpen(); break;
        default: EXPECT_TRUE(w.frame.close()) << c.what; break;
        }
        EXPECT_EQ(w.prompts.asked.size(), c.asks ? 1 : 0) << c.what;
    }
}

// No answers are queued, because neither the open nor the save should ask anything; the last check
// confirms it.
TEST(TessaryWindow, AnOpenedOrSavedFileCountsAsUnchanged)
{
    Window w;
    w.prompts.openFiles = {golden("three_channels.dat")};
    w.view().onFileOpen();
    EXPECT_FALSE(w.view().isModified());
    EXPECT_EQ(w.frame.windowTitle(), QStringLiteral("three_channels.dat - tessary 1.0"));
    ui::type(w.config().modelBox(), QStringLiteral("MH231"));
    EXPECT_TRUE(w.view().isModified());
    // The state is compared with the file's and not kept as a flag set by typing: MH231 counts as
    // a change, and typing MH230 again takes it back.
    ui::type(w.config().modelBox(), QStringLiteral("MH230"));
    EXPECT_FALSE(w.view().isModified());  // back as the file has it
    ui::type(w.config().modelBox(), QStringLiteral("MH231"));
    // The save makes MH231 the new state to compare with, so the window counts as unchanged again.
    ASSERT_TRUE(w.saveAs(w.path("changed.dat")));
    EXPECT_FALSE(w.view().isModified());
    EXPECT_EQ(w.view().currentFile(), w.path("changed.dat"));
    EXPECT_TRUE(w.prompts.asked.isEmpty());
}

TEST(TessaryWindow, OpensCentredWithItsIconAndChineseMenus)
{
    Window w;
    // A made-up screen keeps the result independent of the display the test runs on.
    const QRect screen(0, 0, 1280, 900);
    w.frame.placeCentred(screen);
    const QRect outer = w.frame.frameGeometry();
    // One pixel is allowed for rounding. A window 725 wide on 1280 leaves 555, an odd number that
    // cannot be split evenly: at left 277 the centre is 639, at 278 it is 640, and the screen's
    // own centre is 639.
    EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1);
    EXPECT_FALSE(w.frame.windowIcon().isNull());
    QStringList texts;
    for (QAction* menu : w.frame.menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            // Separators carry no text and would fail the check below.
            if (!item->isSeparator())
                texts << item->text();
        }
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("另存为...")));
    // The CJK ideographs begin at 0x4e00. Latin letters and the dots of "..." lie below it, so
    // they cannot meet the check alone, and an empty text fails it as well.
    for (const QString& text : texts) {
        // Latin letters only where a name is (the program's own); every item says something in Chinese.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4e00; })) << text.toStdString();
    }
}

}  // namespace
