// Saves pictures of the effect page with blocks, a drag in progress and the block editor:
//   effect_page_screenshot <folder>
#include "vantor/effect/block_editor.h"
#include "vantor/effect/dlg_effect_light_program.h"
#include "vantor/effect/dlg_effect_light_scene_program.h"

#include "fake_page_context.h"
#include "group_blocks_packet.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/timeline/time_line_model.h"
#include "vantor/timeline/time_line_strips.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWheelEvent>
#include <QTest>

using namespace effect_frames;

namespace {

constexpr std::uint8_t kModel = 0xB3;

// A record as the controller answers its read (action byte 0).
QByteArray answered(QByteArray frame)
{
    frame[0] = char(0xFD);
    frame[5] = 0;
    return frame;
}

// The page as grabbed, with the tooltip on show painted where it floats over it.
QPixmap withToolTip(QWidget* page)
{
    QPixmap shot = page->grab();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !top->inherits("QTipLabel"))
            continue;
        QPainter painter(&shot);
        painter.drawPixmap(page->mapFromGlobal(top->mapToGlobal(QPoint(0, 0))), top->grab());
    }
    return shot;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const int width = argc > 2 ? atoi(argv[2]) : 1024;
    const int height = argc > 3 ? atoi(argv[3]) : 580;

    FakePageContext fake;
    fake.status.connectAs(kModel);
    const char* names[] = {"舞台", "吧台", "", "天花", "", "", "包房灯", "", "", "光束", "", "", "图案灯"};
    for (int g = 1; g <= 13; ++g)
        fake.reportGroup(g, true, QString::fromUtf8(names[g - 1]));
    fake.reportLibraryNames(QStringList{"摇头灯A", "帕灯B"});
    auto* page = static_cast<CDlgEffectLightProgram*>(makeEffectLightProgramPage(fake.context, nullptr));
    page->resize(width, height);
    page->show();
    page->chooseMode(3);

    EffectTimeLine& t = page->timeLine();
    Segments segments;
    segments.count = 2;
    segments.segments[0] = TimeBlock{0, 40, 0};
    segments.segments[1] = TimeBlock{60, 100, 50};
    segments.enabled = {true, false};
    segments.recordingLength = 300;
    t.receiveSegments(answered(segmentsWrite(kModel, 3, segments)));
    std::vector<BlockEntry> first;
    for (int g = 1; g <= 10; ++g) {
        int at = g * 3;
        for (int b = 0; b < 2 + g % 4; ++b) {
            first.push_back({g, at, at + 12 + 4 * b});
            at += 12 + 4 * b - (b % 2 ? 3 : 0);
        }
    }
    t.receiveGroupBlocksPacket(groupBlocksPacket(1, int(first.size()), first));
    t.receiveGroupBlocksPacket(groupBlocksPacket(2, 4, {{11, 0, 30}, {11, 30, 60}, {12, 5, 25}, {13, 10, 90}}));
    t.receiveGroupBlocksPacket(groupBlocksPacket(3, 0, {}));
    EnableBitmaps enabled{};
    for (auto& g : enabled)
        g.fill(true);
    enabled[0][2] = false;
    enabled[3][1] = false;
    t.receiveEnableBitmaps(answered(enableBitmapsWrite(kModel, 3, enabled)));
    t.copyBlock(2, 1);
    QApplication::processEvents();
    bool ok = page->grab().save(out.filePath("timeline-page.png"));

    // A whole-block drag in progress: markers on the ruler, guide lines across the rows.
    CMyStatic* strip = page->timeLineView()->scrolling()->timeLine()->strip(4);
    const TimeBlock block = page->timeLineModel().row(4).blocks[1];
    const int x = (block.start + 3) * 5;
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(x, 10));
    QTest::mouseMove(strip, QPoint(x + 40, 10));
    QApplication::processEvents();
    ok = page->grab().save(out.filePath("timeline-drag.png")) && ok;
    ok = withToolTip(page).save(out.filePath("timeline-drag-tooltip.png")) && ok;
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(x + 40, 10));

    // Zoomed in about a point with Ctrl and the wheel, then right out to see the whole program.
    CDlgSoundControlTimeLineBase* scrolling = page->timeLineView()->scrolling();
    const QPoint at(CDlgSoundControlTimeLineBase::kLabelWidth + 200, 80);
    for (int i = 0; i < 2; ++i) {
        QWheelEvent wheel(at, scrolling->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scrolling, &wheel);
    }
    QApplication::processEvents();
    ok = page->grab().save(out.filePath("timeline-zoomed-in.png")) && ok;
    while (page->timeLineView()->zoomOutButton()->isEnabled())
        page->timeLineView()->zoomOutButton()->click();
    QApplication::processEvents();
    ok = page->grab().save(out.filePath("timeline-zoomed-out.png")) && ok;
    while (page->timeLineModel().pixelsPerSecond() < 5)
        page->timeLineView()->zoomInButton()->click();

    // The block editor of group 2, block 1, as its manual record answered.
    CDlgEffectLightSceneProgram* editor = page->blockEditor();
    editor->prepare(TimeLineSelection{3, 2, 1});
    QByteArray answer(64, '\0');
    answer[0] = char(0xFD);
    answer[1] = char(64);
    answer[2] = char(0x61);
    answer[4] = char(0x0B);
    answer[7] = char(3);
    answer[8] = char(2);
    answer[9] = char(1);
    answer[10] = char(1);
    answer[11] = char(4);
    answer[15] = char(1);
    editor->editor().receive(answer);
    editor->show();
    QApplication::processEvents();
    ok = editor->grab().save(out.filePath("timeline-block-editor.png")) && ok;
    editor->hide();

    // Mode 5: the first packet claims more blocks than it can carry. Its groups are shown
    // hatched and locked while they are read one by one, and the page says why.
    page->chooseMode(5);
    t.receiveSegments(answered(segmentsWrite(kModel, 5, segments)));
    std::vector<BlockEntry> full;
    for (int g = 1; g <= 10; ++g)
        for (int b = 0; b < 11; ++b)
            full.push_back({g, b * 15, b * 15 + 12});
    t.receiveGroupBlocksPacket(groupBlocksPacket(1, int(full.size()), full));
    t.receiveGroupBlocksPacket(groupBlocksPacket(2, 4, {{11, 0, 30}, {11, 30, 60}, {12, 5, 25}, {13, 10, 90}}));
    t.receiveGroupBlocksPacket(groupBlocksPacket(3, 0, {}));
    t.receiveEnableBitmaps(answered(enableBitmapsWrite(kModel, 5, enabled)));
    QApplication::processEvents();
    ok = page->grab().save(out.filePath("timeline-locked-rows.png")) && ok;
    delete page;
    return ok ? 0 : 1;
}
