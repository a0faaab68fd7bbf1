// Saves pictures of the sound page with slices, its settings dialog and the order editor:
//   sound_page_screenshot <folder> [width height]
#include "vantor/sound/dlg_sound_control_effect_light.h"
#include "vantor/sound/dlg_sound_control_order_setting.h"
#include "vantor/sound/dlg_sound_control_program.h"
#include "vantor/sound/dlg_sound_control_setting.h"

#include "fake_page_context.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

using answer_frames::sealed;

// Draws the sound page, its settings dialog and the order editor with hand-made controller answers
// and saves each as a PNG. The fake context stands in for the connection: groups are reported
// first, then each window is opened, fed its answer frames through the dispatcher, and grabbed.
int main(int argc, char** argv)
{
    // Qt picks its platform while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const int width = argc > 2 ? atoi(argv[2]) : 1280;
    const int height = argc > 3 ? atoi(argv[3]) : 900;
    constexpr int kModel = 0xB3;

    FakePageContext fake;
    fake.status.connectAs(kModel);
    for (int g : {1, 2, 3, 5, 8})
        fake.reportGroup(g, true, g == 2 ? QStringLiteral("舞台") : QString());

    CDlgSoundControlProgram page(fake.context);
    page.resize(width, height);
    page.show();
    page.onShownByRibbon();
    fake.dispatcher.dispatch(sealed({0xFD, 64, 0x62, kModel, 0x0D, 0, 0, 1, 0, 4, 0, 0, 20, 0, 30, 0, 15, 0, 40, 0}, 64));
    // Four bytes per slice, groups from the top bit: slice 1 marks groups 1 and 2, slice 2 group
    // 1, slice 3 groups 1 and 3, slice 4 group 5. All of these were reported above.
    fake.dispatcher.dispatch(sealed({0xFD, 95, 0x62, kModel, 0x0E, 0, 0, 1, 0, 20}, 95,
                                    {{10, 0xC0}, {14, 0x80}, {18, 0xA0}, {22, 0x08}}));
    app.processEvents();
    page.grab().save(out.filePath(QStringLiteral("sound-page-%1x%2.png").arg(width).arg(height)));

    CDlgSoundControlSetting* settings = page.effectPage()->settingsDialog();
    settings->start(1);
    fake.dispatcher.dispatch(sealed({0xFD, 32, 0x62, kModel, 0x10, 0, 0, 1, 0, 0x20, 0x4E, 35, 0, 1}, 32));
    settings->show();
    app.processEvents();
    settings->grab().save(out.filePath(QStringLiteral("sound-settings.png")));
    settings->close();

    CDlgSoundControlOrderSetting order(fake.context, 1, 2);
    order.start();
    // Entries 1 and 2 are on. 0xA4 is the master bit, mode 2 and speed 4; 0x20 in byte 51 marks
    // group 3.
    fake.dispatcher.dispatch(sealed({0xFD, 64, 0x62, kModel, 0x0C, 0, 1, 1, 2, 10}, 64,
                                    {{10, 1}, {11, 2}, {12, 5}, {14, 1}, {15, 8}, {50, 0xA4}, {51, 0x20}, {55, 1}, {61, 0x23}}));
    order.show();
    app.processEvents();
    order.grab().save(out.filePath(QStringLiteral("sound-order.png")));
    return 0;
}
