// Saves a picture of each tab kind of the block editor, filled from answers as a controller
// with a 12-channel spot fixture would give them:
//   tabs_screenshot <folder> [width height]
#include "vantor/effect/block_editor.h"
#include "vantor/effect/dlg_effect_light_scene_program.h"
#include "vantor/effect/effect_tab_pages.h"
#include "vantor/tabs/dlg_tab1.h"
#include "vantor/tabs/dlg_tab2.h"

#include "answer_frames.h"
#include "common/controller_protocol.h"
#include "fake_page_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTabBar>

#include <initializer_list>
#include <utility>

namespace {

constexpr std::uint8_t kModel = 0xB3;

// Builds a sealed answer for mode 3, group 2, block 1, the same block the editor is prepared with
// in main; a different address would not fill the tabs.
QByteArray answer(std::uint8_t sub, int length, std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray frame(length, '\0');
    frame[0] = char(0xFD);
    frame[1] = char(length);
    frame[2] = 0x61;
    frame[3] = char(kModel);
    frame[4] = char(sub);
    frame[7] = 3;
    frame[8] = 2;
    frame[9] = 1;
    frame[10] = 1;
    frame[11] = 4;
    for (auto [at, value] : bytes)
        frame[at] = char(value);
    // Comes after the given bytes are in place, since it covers them.
    frame[length - 1] = char(controller_protocol::checksum(frame, length - 1));
    return frame;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is made, which reads it. A platform the caller chose is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const int width = argc > 2 ? atoi(argv[2]) : 1280;
    const int height = argc > 3 ? atoi(argv[3]) : 900;

    FakePageContext fake;
    // The same model code that the answers carry in byte 3.
    fake.status.connectAs(kModel);
    fake.reportGroup(2, true, QStringLiteral("舞台"));
    fake.reportLibraryNames(QStringList{"摇头灯A", "帕灯B"});
    fake.feed.sceneModuleAnswer(answer_frames::sceneModule(2, {1, 2, 0, 3, 0, 1, 1, 1}));

    CDlgEffectLightSceneProgram editor(fake.context, {}, nullptr, effectTabPages());
    editor.resize(width, height);
    editor.prepare(TimeLineSelection{3, 2, 1});
    editor.show();
    // The group allows manual programming, so the editor opened on it: the others need "图形".
    editor.editor().chooseGraphic();

    struct Shot {
        const char* file;
        QByteArray answer;
    };
    const Shot shots[] = {
        {"tabs-motion.png", answer(0x01, 32, {{12, 3}, {13, 40}, {14, 1}, {15, 2}, {17, 1}, {21, 25}})},
        {"tabs-dimming.png", answer(0x51, 32, {{12, 80}, {13, 255}, {14, 30}, {15, 1}})},
        {"tabs-rgb.png", answer(0x31, 32, {{12, 255}, {13, 128}, {14, 7}, {15, 12}, {16, 1}, {17, 0xA0}, {18, 60}, {19, 1}, {20, 3}, {22, 125}})},
        {"tabs-speed.png", answer(0x03, 32, {{12, 1}, {13, 55}, {29, 1}})},
        {"tabs-other.png", answer(0x0A, 64, {{12, 1}, {13, 100}, {17, 200}, {20, 30}, {40, 1}, {44, 1}, {45, 1}, {46, 1}, {47, 3}, {48, 2}})},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        // The answer itself tells which tab it is for, so a new picture needs only a new entry in
        // the list.
        const std::uint8_t sub = std::uint8_t(shot.answer[4]);
        for (int i = 0; i < int(editor.editor().tabs().size()); ++i)
            if (editor.editor().tabs()[size_t(i)].readSub == sub)
                editor.editor().selectTab(i);
        // Sent after its tab is selected, so that the picture shows the tab it fills.
        fake.dispatcher.dispatch(shot.answer);
        QApplication::processEvents();
        // The save stands before `&& ok`, so the remaining pictures are still written after one
        // fails. The folder is not created here; a missing one makes the saves fail.
        ok = editor.grab().save(out.filePath(QString::fromLatin1(shot.file))) && ok;
    }

    // The manual tab: step 1 of 8, 12 channels.
    editor.editor().chooseManual();
    QByteArray manual = answer(0x0B, 64, {{12, 1}, {13, 8}, {14, 12}, {15, 1}, {16, 0xF4}, {17, 0x01}, {18, 2}, {20, 0xE8}, {21, 0x03}});
    // Twelve rising levels, 0 to 220 in steps of 20, from byte 22 on.
    for (int k = 0; k < 12; ++k)
        manual[22 + k] = char(k * 20);
    // Sealed again, because the levels were added after answer() had computed the checksum.
    manual[63] = char(controller_protocol::checksum(manual, 63));
    fake.dispatcher.dispatch(manual);
    QApplication::processEvents();
    ok = editor.grab().save(out.filePath(QStringLiteral("tabs-manual.png"))) && ok;

    // The custom points dialog of the motion tab.
    CDlgTab1CustomPoints points(fake.context, editor.editor(), EffectBlockKey{3, 2, 1}, nullptr);
    // Built by hand because this answer is 30 bytes long and has its address at bytes 6 to 8,
    // where answer() would put it at 7 to 9. The two points are 10, 20 and 250, 128.
    QByteArray pointsAnswer(30, '\0');
    pointsAnswer[0] = char(0xFD);
    pointsAnswer[1] = 30;
    pointsAnswer[2] = 0x61;
    pointsAnswer[3] = char(kModel);
    pointsAnswer[4] = char(0xA9);
    pointsAnswer[6] = 3;
    pointsAnswer[7] = 2;
    pointsAnswer[8] = 1;
    pointsAnswer[11] = 1;
    pointsAnswer[12] = 10;
    pointsAnswer[13] = 20;
    pointsAnswer[14] = char(250);
    pointsAnswer[15] = char(128);
    pointsAnswer[29] = char(controller_protocol::checksum(pointsAnswer, 29));
    fake.dispatcher.dispatch(pointsAnswer);
    points.show();
    QApplication::processEvents();
    ok = points.grab().save(out.filePath(QStringLiteral("tabs-custom-points.png"))) && ok;

    // Offline: every control says why it is disabled.
    editor.editor().chooseGraphic();
    fake.status.setConnected(false);
    QApplication::processEvents();
    ok = editor.grab().save(out.filePath(QStringLiteral("tabs-offline.png"))) && ok;
    // Exit code 0 only if every picture was saved.
    return ok ? 0 : 1;
}
