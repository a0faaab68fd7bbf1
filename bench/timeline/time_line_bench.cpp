// The time line's paint and drag costs on the UI thread, offscreen. Rows hold at most 20
// blocks, so the fullest time line is 30 groups of 20 blocks.
//   time_line_bench [frames]   prints median and worst ms per frame
#include "common/scheduler.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/timeline/time_line_model.h"
#include "vantor/timeline/time_line_strips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

class NullSender : public FrameSender {
public:
    void send(const QByteArray&, int, const QByteArray&) override { ++frames; }
    int frames = 0;
};

struct Figures {
    double median = 0;
    double worst = 0;
};

// The UI thread's own CPU time: on a shared machine, wall time also counts waiting for a core.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

Figures summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// Every group in use with 20 enabled blocks of 5 s, overlapping their neighbours by 1 s.
void fill(EffectTimeLine& t, TimeLineModel& model, int firstSecond)
{
    std::array<bool, 30> inUse{};
    inUse.fill(true);
    model.setGroups(inUse, {});
    t.setMode(1);
    for (int g = 1; g <= 30; ++g) {
        TimeLineRow row;
        row.number = g;
        row.count = 20;
        for (int b = 0; b < 20; ++b)
            row.blocks[size_t(b)] = TimeBlock{firstSecond + b * 4, firstSecond + b * 4 + 5};
        t.receiveGroupBlocks(effect_frames::groupBlocksWrite(0xB3, 1, row));
    }
    effect_frames::EnableBitmaps on{};
    for (auto& g : on)
        g.fill(true);
    t.receiveEnableBitmaps(effect_frames::enableBitmapsWrite(0xB3, 1, on));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(5, atoi(argv[1])) : 60;

    NullSender sender;
    TimeLineModel model;
    QtScheduler scheduler;
    EffectTimeLine timeLine(model, sender, scheduler, [] { return std::uint8_t(0xB3); });
    CDlgSoundControlTimeLine view(model, timeLine);
    view.resize(1000, 1120);  // every one of the 31 rows in view
    view.show();
    fill(timeLine, model, 0);
    QApplication::processEvents();

    // Whole time line in view: all 600 blocks of the first 85 s, ruler and labels.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> paint;
    std::vector<double> paintCpu;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = threadCpuMs();
        view.render(&image);
        paintCpu.push_back(threadCpuMs() - cpu);
        paint.push_back(clock.nsecsElapsed() / 1e6);
    }
    const Figures p = summarise(paint);
    const Figures pc = summarise(paintCpu);
    std::printf("paint, 30 groups x 20 blocks in view (1000 x 1120): median %.2f ms, worst %.2f ms"
                " (UI thread CPU: median %.2f ms, worst %.2f ms)\n", p.median, p.worst, pc.median, pc.worst);

    // A whole-block drag of the first block of group 1 across 1000 s, 5 pixels per mouse event:
    // each event's rule, model change and strip repaint.
    fill(timeLine, model, 0);
    CMyStatic* strip = view.scrolling()->timeLine()->strip(1);
    std::vector<double> drag;
    timeLine.press(1, 10);
    for (int x = 15; x <= 10 + 1000 * 5; x += 5) {
        QElapsedTimer clock;
        clock.start();
        timeLine.dragTo(x);
        strip->repaint(QRect(std::max(0, x - 700), 0, 1400, strip->height()));
        drag.push_back(clock.nsecsElapsed() / 1e6);
    }
    const int before = sender.frames;
    timeLine.release();
    const Figures d = summarise(drag);
    std::printf("drag across 1000 s, %zu mouse events: median %.3f ms, worst %.3f ms per event; frames sent on release: %d\n",
                drag.size(), d.median, d.worst, sender.frames - before);
    return 0;
}
