// Saves pictures of the sound scene program editor and the ambient-light page on hand-fed answers:
//   soundscene_screenshots <folder> [width height]
#include "vantor/ambient/dlg_sound_control_ambient_light.h"
#include "vantor/soundscene/dlg_sound_control_scene_program.h"
#include "vantor/soundscene/dlg_sound_control_tab8.h"

#include "fake_page_context.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSlider>

using answer_frames::sealed;

int main(int argc, char** argv)
{
    // Must happen before QApplication is constructed, because Qt picks its platform plugin there.
    // A platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const int width = argc > 2 ? atoi(argv[2]) : 1280;
    const int height = argc > 3 ? atoi(argv[3]) : 900;

    FakePageContext fake;
    fake.status.connectAs(0xB8);
    fake.reportLibraryNames({QStringLiteral("1#光束灯"), QStringLiteral("2#摇头灯")});

    {
        // The inner block destroys this editor before the ambient page is built on the same
        // context.
        CDlgSoundControlSceneProgram editor(fake.context, sound_step::Place{9, 3, 2});
        editor.show();
        // Bytes 7 to 9 repeat the editor's place 9, 3, 2, and byte 3 the connected model 0xB8.
        // Bytes 31 and 32 hold 0x07D0, an on time of 2000.
        QByteArray frame = sealed({0xFD, 70, 0x62, 0xB8, 0x0B, 0, 2, 9, 3, 2, 1, 6, 1, 12, 0, 8, 0xF0, 0}, 70,
                                  {{20, 255}, {24, 2}, {31, 0xD0}, {32, 0x07}});
        // Rising levels from 20 to 240 for the twelve channels; 240 still fits in a byte.
        for (int k = 1; k <= 12; ++k)
            frame[32 + k] = char(k * 20);
        // The levels were filled in after sealing, so the last byte is cut off and the frame
        // sealed again.
        fake.dispatcher.dispatch(sealed(frame.left(69), 70));
        editor.resize(std::min(width, 1000), std::min(height, 640));
        QApplication::processEvents();
        editor.grab().save(out.filePath(QStringLiteral("soundscene-editor.png")));
        fake.status.setConnected(false);
        QApplication::processEvents();
        editor.grab().save(out.filePath(QStringLiteral("soundscene-editor-offline.png")));
        // Connected again, or the ambient page would start offline.
        fake.status.setConnected(true);
    }
    {
        std::unique_ptr<CDlgSoundControlAmbientLight> page(makeSoundAmbientLightPage(fake.context, nullptr));
        page->setProgram(9);
        page->show();
        fake.dispatcher.dispatch(sealed({0xFD, 95, 0x35, 0xB8, 9, 1}, 95,
                                        {{11, 1}, {12, 0x05}, {13, 0xDC}, {16, 6}, {17, 3}, {19, 80}, {20, 172}, {21, 51}, {22, 100}}));
        page->resize(width - 240, height - 150);
        QApplication::processEvents();
        page->grab().save(out.filePath(QStringLiteral("soundscene-ambient.png")));
        // The same page and data once more under another model, at 824 by 580.
        fake.status.connectAs(0xB3);
        page->resize(1024 - 200, 730 - 150);
        QApplication::processEvents();
        page->grab().save(out.filePath(QStringLiteral("soundscene-ambient-b3-small.png")));
    }
    return 0;
}
