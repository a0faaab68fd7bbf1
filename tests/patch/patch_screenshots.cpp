// Saves pictures of the three child pages of "灯库配置" with a few answers in them:
//   patch_screenshots <folder> [width height]
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/dlg_light_library_mgt.h"
#include "vantor/patch/dlg_light_library_setting.h"

#include "answer_frames.h"
#include "common/gbk_text.h"
#include "fake_page_context.h"
#include "library_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

// The name travels as GBK bytes. The slot counts from 1 in the list of library names, so lamps
// with slot 1 below use the first name and have its 16 channels.
QByteArray lampAnswer(int lamp, const QString& name, int address, int channels, int slot)
{
    return answer_frames::lamp(
        {.number = lamp, .dmxStart = address, .channels = channels, .name = gbk::encode(name), .slot = slot});
}

QByteArray groupAnswer(int group, const QString& name, std::set<int> lamps)
{
    return answer_frames::group({.number = group, .lamps = std::move(lamps), .name = gbk::encode(name)});
}

// The whole list goes out as page 1 with the number of names as the total, so this suits a list
// short enough for one page.
QByteArray namePage(const QStringList& names)
{
    QList<QByteArray> bytes;
    for (const QString& name : names)
        bytes.append(gbk::encode(name));
    return answer_frames::libraryPage(1, int(names.size()), bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when QApplication is built, so it must be set before that. A platform
    // the caller has chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The size counts when both numbers are given. With a width alone argc is 3, and the picture
    // stays 1024 by 560.
    const int width = argc > 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 1024;
    const int height = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 560;

    QTemporaryDir folder;
    FakePageContext fake;
    fake.transfer.setProgramFolder(folder.path());
    // Built before the link is up, as the program builds it.
    CDlgLightLibrarySetting page(fake.context);
    fake.status.connectAs(0xB3);
    page.resize(width, height);
    // The library files are written straight into this folder, so it has to exist first.
    QDir().mkpath(page.libraryManager()->libraryFolder());
    const std::pair<const char*, int> files[] = {{"摇头灯230", 16}, {"Par64", 7}, {"Beam 7R", 20}, {"染色灯", 12}};
    for (const auto& [name, channels] : files)
        writeLibraryFile(page.libraryManager()->libraryFolder(), QString::fromUtf8(name), libraryFileBytes(channels));
    const QStringList libraries{QStringLiteral("摇头灯230"), QStringLiteral("Par64")};
    fake.reportLibraryNames(libraries);
    fake.dispatcher.dispatch(namePage(libraries));
    // Lamp 1 takes addresses 1 to 16, lamp 2 takes 17 to 32 and lamp 3 takes 33 to 39. Lamp 4
    // takes 30 to 36, so it overlaps lamp 3 as well as lamp 2.
    fake.dispatcher.dispatch(lampAnswer(1, QStringLiteral("舞台左侧摇头灯一"), 1, 16, 1));
    fake.dispatcher.dispatch(lampAnswer(2, QStringLiteral("舞台右侧摇头灯二"), 17, 16, 1));
    fake.dispatcher.dispatch(lampAnswer(3, QStringLiteral("Par 1"), 33, 7, 2));
    fake.dispatcher.dispatch(lampAnswer(4, QStringLiteral("Par 2"), 30, 7, 2));  // over lamp 2's last addresses
    fake.dispatcher.dispatch(lampAnswer(5, QStringLiteral("频闪灯"), 100, 4, 0));  // no model chosen
    fake.dispatcher.dispatch(groupAnswer(1, QStringLiteral("摇头灯"), {1, 2}));
    fake.dispatcher.dispatch(groupAnswer(2, QStringLiteral("Front"), {1, 8, 9, 50}));
    // The files were written after the page was built, so the list has to be read again to show
    // them.
    page.libraryManager()->listLibraryFiles();
    page.show();

    bool ok = true;
    using Child = CDlgLightLibrarySetting::Child;
    const std::pair<Child, const char*> shots[] = {{Child::LibraryManager, "patch-library.png"},
                                                   {Child::LampConfiguration, "patch-lamps.png"},
                                                   {Child::LampGroups, "patch-groups.png"}};
    for (const auto& [child, name] : shots) {
        page.showChild(child);
        if (child == Child::LampGroups) {
            page.lampGroups()->rebuildLists();
            page.lampGroups()->grid()->selectRow(1);
        }
        // Lets pending layout and paint events run, so the picture shows the child just chosen.
        QApplication::processEvents();
        // The save stands to the left of && so that one failed picture does not keep the later
        // ones from being saved.
        ok = page.grab().save(QDir(out).filePath(QString::fromLatin1(name))) && ok;
    }
    // Offline: the buttons say why they wait, the rows stay readable.
    fake.status.setConnected(false);
    page.showChild(Child::LampConfiguration);
    QApplication::processEvents();
    ok = page.grab().save(QDir(out).filePath(QStringLiteral("patch-lamps-offline.png"))) && ok;
    // The output folder is not created here; if it does not exist, saving fails and the exit code
    // is 1.
    return ok ? 0 : 1;
}
