// Saves pictures of the global settings page with a controller's data and of its three test
// dialogs:   global_test_screenshots <folder> [prefix]
#include "vantor/global/dlg_global_setting.h"
#include "vantor/global/dlg_global_setting_channel_testing.h"
#include "vantor/global/dlg_global_setting_effect_light_test.h"
#include "vantor/global/dlg_global_setting_effect_light_test2.h"

#include "answer_frames.h"
#include "fake_page_context.h"

#include "controls/my_color_button.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

using answer_frames::sealed;

namespace {

constexpr std::uint8_t kModel = 0xB3;

// Overwrites bytes from the given position and seals again, because the old checksum no longer
// fits. The last byte is dropped and rebuilt, so the size stays the same. The values must end
// before it: 20 values from byte 22 reach byte 41 of 64.
QByteArray withValues(QByteArray frame, int at, std::initializer_list<int> values)
{
    for (int v : values)
        frame[at++] = char(v);
    return sealed(frame.left(frame.size() - 1), int(frame.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform has to be set before QApplication is constructed, since it is picked there. A
    // platform already chosen in the environment is kept, and otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const QString prefix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("fog-global-");

    FakePageContext fake;
    fake.status.connectAs(kModel);
    // Groups 3, 5 and 7 are left without a name, so the picture shows both kinds of button.
    const char* names[] = {"舞台", "吧台", "", "天花", "", "包房灯", "", "光束"};
    for (int g = 1; g <= 8; ++g)
        fake.reportGroup(g, true, QString::fromUtf8(names[g - 1]));
    auto* page = static_cast<CDlgGlobalSetting*>(makeGlobalSettingPage(fake.context, nullptr));
    page->resize(1280, 900);
    page->show();
    page->onShownByRibbon();
    fake.dispatcher.dispatch(sealed({0xFD, 0x14, 0x64, kModel, 0x03, 0, 0x96, 3, 10, 25, 1, 0, 0xFF}, 20));
    // ASCII reads the same in GBK.
    const char* lines[] = {"RC-8 room controller", "firmware V2.31", "2026-11-02", "S/N 000417"};
    // The text goes in at byte 6 after the first sealing, which is why each frame is sealed a
    // second time.
    for (int l = 1; l <= 4; ++l) {
        const QByteArray text(lines[l - 1]);
        QByteArray frame = sealed({0xFD, 0x5A, 0xDB, kModel, l, int(text.size())}, 90);
        frame.replace(6, text.size(), text);
        fake.dispatcher.dispatch(sealed(frame.left(89), 90));
    }
    bool saved = page->grab().save(out.filePath(prefix + QStringLiteral("page.png")));

    CDlgGlobalSettingEffectLightTest& groups = *page->groupTestDialog();
    groups.prepare();
    groups.show();
    // The save stands before the && so that it still runs when an earlier picture failed, while
    // the failure is remembered.
    saved = groups.grab().save(out.filePath(prefix + QStringLiteral("group-test.png"))) && saved;
    groups.close();

    CDlgGlobalSettingChannelTesting& dmx = *page->dmxTestDialog();
    dmx.show();
    dmx.prepare();
    // The page is chosen before its answer is dispatched, because an answer for a page not on show
    // is dropped. Page 3 covers channels 41 to 60, so all twenty values are used.
    dmx.pageButton(3)->click();
    fake.dispatcher.dispatch(withValues(sealed({0xFD, 0x40, 0x64, kModel, 0xF6, 0, 0, 0x11, 0, 0, 0, 3}, 64), 22,
                                        {255, 200, 150, 100, 50, 0, 0, 0, 128, 128, 30, 60, 90, 120, 150, 180, 210, 240, 255, 5}));
    QApplication::processEvents();
    saved = dmx.grab().save(out.filePath(prefix + QStringLiteral("dmx-test.png"))) && saved;
    dmx.close();

    CDlgGlobalSettingEffectLightTest2& channels = *page->channelTestDialog();
    channels.show();
    channels.prepare();
    channels.slotButton(4)->click();
    // Byte 14 states 12 channels, matching the twelve values, so the remaining columns of the
    // strip appear disabled in the picture.
    fake.dispatcher.dispatch(withValues(sealed({0xFD, 0x40, 0x64, kModel, 0x06, 0, 0, 0x11, 0, 0, 0, 4, 0, 0, 12}, 64),
                                        22, {255, 0, 128, 64, 200, 30, 0, 0, 90, 180, 255, 10}));
    std::printf("channel test %dx%d, dmx test %dx%d\n", channels.width(), channels.height(), dmx.width(), dmx.height());
    // Lets pending layout and paint events run, so the picture shows the values just received.
    QApplication::processEvents();
    saved = channels.grab().save(out.filePath(prefix + QStringLiteral("channel-test.png"))) && saved;
    // One failed save is enough for exit status 1, so a calling script notices a missing picture.
    return saved ? 0 : 1;
}
