// Saves pictures of the three child pages of "灯库配置" with a few answers in them:
//   patch_screenshots <folder> [width height]
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/dlg_light_library_mgt.h"
#include "vantor/patch/dlg_light_library_setting.h"

#include "common/gbk_text.h"
#include "fake_page_context.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

QByteArray sealed(QByteArray head, int length)
{
    head.append(QByteArray(length - 1 - head.size(), '\0'));
    head.append(char(controller_protocol::checksum(head, head.size())));
    return head;
}

QByteArray lampAnswer(int lamp, const QString& name, int address, int channels, int slot)
{
    const QByteArray bytes = gbk::encode(name);
    QByteArray head = QByteArray::fromHex("FD2060B30100");
    head += char(lamp);
    head += char(1);
    head += char(address >> 8);
    head += char(address & 0xFF);
    head += char(channels);
    head += char(bytes.size()) + bytes + QByteArray(16 - bytes.size(), '\0');
    head += char(slot);
    return sealed(head, 32);
}

QByteArray groupAnswer(int group, const QString& name, const char* bitmapHex)
{
    const QByteArray bytes = gbk::encode(name);
    QByteArray head = QByteArray::fromHex("FD2860B302000100");
    head += char(group);
    head += char(1);
    head += QByteArray::fromHex(bitmapHex);
    head += char(bytes.size()) + bytes;
    return sealed(head, 40);
}

QByteArray namePage(const QStringList& names)
{
    QByteArray head = QByteArray::fromHex("FDB460B3030001");
    head += char(names.size());
    for (const QString& name : names) {
        const QByteArray bytes = gbk::encode(name);
        head += char(bytes.size()) + bytes + QByteArray(32 - bytes.size(), '\0');
    }
    return sealed(head, 180);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const int width = argc > 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 1024;
    const int height = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 560;

    QTemporaryDir folder;
    FakePageContext fake;
    fake.transfer.setProgramFolder(folder.path());
    // Built before the link is up, as the program builds it.
    CDlgLightLibrarySetting page(fake.context);
    fake.status.connectAs(0xB3);
    page.resize(width, height);
    QDir().mkpath(page.libraryManager()->libraryFolder());
    for (const char* name : {"摇头灯230.dat", "Par64.dat", "Beam 7R.dat", "染色灯.dat"}) {
        QFile file(QDir(page.libraryManager()->libraryFolder()).filePath(QString::fromUtf8(name)));
        file.open(QIODevice::WriteOnly);
        file.write("Kelvo_Light");
    }
    const QStringList libraries{QStringLiteral("摇头灯230"), QStringLiteral("Par64")};
    fake.model.libraryNames = libraries;
    fake.dispatcher.dispatch(namePage(libraries));
    fake.dispatcher.dispatch(lampAnswer(1, QStringLiteral("舞台左侧摇头灯一"), 1, 16, 1));
    fake.dispatcher.dispatch(lampAnswer(2, QStringLiteral("舞台右侧摇头灯二"), 17, 16, 1));
    fake.dispatcher.dispatch(lampAnswer(3, QStringLiteral("Par 1"), 33, 7, 2));
    fake.dispatcher.dispatch(groupAnswer(1, QStringLiteral("摇头灯"), "C0"));
    fake.dispatcher.dispatch(groupAnswer(2, QStringLiteral("Front"), "81800000000040"));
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
        QApplication::processEvents();
        ok = page.grab().save(QDir(out).filePath(QString::fromLatin1(name))) && ok;
    }
    return ok ? 0 : 1;
}
