// Across both programs: tessary's window opens a fixture, the author changes it and saves; the
// file goes into vantor's library folder and "<<" loads it into slot 1 of roomsim over a pty.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/gbk_text.h"
#include "controls/my_color_button.h"
#include "controls/my_numeric_edit.h"
#include "pty_controller_rig.h"
#include "tessary/app/dlg_channel_def.h"
#include "tessary/app/dlg_light.h"
#include "tessary/app/dlg_light_configuration.h"
#include "tessary/app/dlg_scroll.h"
#include "tessary/app/main_frame.h"
#include "tessary/app/tessary_view.h"
#include "tessary/fixture/fixture_library_reader.h"
#include "tessary/fixture/fixture_vocabulary.h"
#include "tessary_scripted_prompts.h"
#include "tessary_ui_driver.h"
#include "vantor/patch/dlg_light_library_mgt.h"
#include "vantor/patch/dlg_light_library_setting.h"
#include "vantor/patch/patch_texts.h"

namespace {

// Generous: the suite runs on a loaded two-core machine.
constexpr int kWaitMs = 30000;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// tessary: open the golden fixture with Chinese names, raise its version, add a gobo channel
// with one entry and save it as `path`. Returns false when the window did not write the file.
bool authorFixture(const QString& path)
{
    TessaryScriptedPrompts prompts;
    CMainFrame frame(&prompts);
    frame.show();
    CTessaryView& view = *frame.view();
    CDlgLightConfiguration& config = *view.mainPage()->configurationPage();
    CDlgChannelDef& channels = *view.mainPage()->channelPage();

    prompts.yesNoCancel = {TessaryPrompts::Answer::No};
    prompts.openFiles = {QStringLiteral(FIXTURE_GOLDEN_DIR "/gbk_names.dat")};
    view.onFileOpen();
    EXPECT_TRUE(prompts.told.isEmpty()) << prompts.told.join(QLatin1Char('\n')).toStdString();

    ui::type(config.versionBox(), QStringLiteral("1.01"));
    ui::type(config.channelCountBox(), QStringLiteral("3"));
    QCoreApplication::processEvents();  // the posted channel count
    ui::click(view.mainPage()->channelButton());
    EXPECT_EQ(channels.shownRows(), 3);
    ui::choose(channels.channelList()->typeList(3), ChannelType::Gobo - 1);
    ui::addEntry(channels, prompts, {FunctionKind::Gobo, 1, QStringLiteral("Open"), 0, 127, 0});

    prompts.saveFiles = {path};
    const bool saved = view.onFileSaveAs();
    EXPECT_TRUE(prompts.told.isEmpty()) << prompts.told.join(QLatin1Char('\n')).toStdString();
    return saved;
}

}  // namespace

TEST(TessaryFileIntoSlot, TheSlotHoldsTheSavedFileByteForByte)
{
    QTemporaryDir authorFolder;
    const QString saved = authorFolder.filePath(QStringLiteral("authored.dat"));
    ASSERT_TRUE(authorFixture(saved));
    const QByteArray authored = fileBytes(saved);
    // The edits are in the file, and it reads back as a fixture.
    FixtureDefinition readBack;
    ASSERT_TRUE(FixtureLibraryReader::read(authored, readBack).ok());
    EXPECT_EQ(readBack.typeText, gbk::encode(QStringLiteral("摇头灯-V1.01")));
    ASSERT_EQ(readBack.channelCount, 3);
    EXPECT_EQ(readBack.channels[3].type, ChannelType::Gobo);
    ASSERT_EQ(readBack.channels[3].functions.size(), 1);
    EXPECT_EQ(readBack.channels[3].functions[0].name, QByteArray("Open"));
    EXPECT_EQ(readBack.manufacturer, gbk::encode(QStringLiteral("東方獅光")));

    // vantor, against roomsim with an empty slot table.
    roomsim::SimulatorOptions options;
    options.fast = true;
    PtyControllerRig rig(options);
    roomsim::Simulator& sim = rig.simulator();
    QString error;
    ASSERT_TRUE(rig.startSimulator(&error)) << error.toStdString();
    QTemporaryDir programFolder;
    rig.engine().setProgramFolder(programFolder.path());
    std::unique_ptr<CDlgBase> page(makeLightLibrarySettingPage(*rig.context, nullptr));
    auto& setting = static_cast<CDlgLightLibrarySetting&>(*page);
    setting.resize(1000, 620);
    setting.show();
    rig.connect(true);
    ASSERT_TRUE(rig.waitForResult(kWaitMs));
    ASSERT_EQ(rig.lastResultText(), QStringLiteral("初始化成功"));

    CDlgLightLibraryMgt* manager = setting.libraryManager();
    const QString slotName = QStringLiteral("摇头灯MH");
    ASSERT_TRUE(QDir().mkpath(manager->libraryFolder()));
    ASSERT_TRUE(QFile::copy(saved, QDir(manager->libraryFolder()).filePath(slotName + ".dat")));
    setting.childButton(CDlgLightLibrarySetting::Child::LibraryManager)->click();
    manager->listFilesButton()->click();
    const QList<QListWidgetItem*> items = manager->fileList()->findItems(slotName, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    manager->fileList()->setCurrentItem(items.first());
    manager->loadButton()->click();
    EXPECT_EQ(rig.prompts.questions.last(), patch_texts::askLoad().arg(slotName));
    EXPECT_EQ(rig.lastResultText(), QStringLiteral("加载完成"));

    QByteArray stored;
    std::vector<QByteArray> names;
    sim.withController([&](roomsim::RoomController& c) {
        stored = c.state().files[{3, 1}];
        names = c.state().libraryNames;
    });
    EXPECT_EQ(stored.toHex(' ').toStdString(), authored.toHex(' ').toStdString());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], gbk::encode(slotName));
}
