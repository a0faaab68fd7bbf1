// The figure canvas while a point is dragged, offscreen: each mouse event moves the point,
// finds the centre again and repaints the whole 258 x 258 canvas.
//   figure_canvas_bench [events]   prints median and worst ms of UI-thread CPU per event
#include "vantor/figure/dlg_page_show_graph.h"
#include "vantor/figure/figure_geometry.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The UI thread's own CPU time: on a shared machine, wall time also counts waiting for a core.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void mouse(QWidget& widget, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int events = argc > 1 ? std::max(10, atoi(argv[1])) : 400;

    for (bool gradient : {false, true}) {
        figure_geometry::Shape shape;
        CDlgPageShowGraph canvas(shape, gradient);
        canvas.show();
        // Painted into an image: offscreen, a repaint of the window may draw nothing.
        QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
        canvas.render(&frame);
        // Point 1 travels round a circle about the middle of the plane.
        const QPoint start = CDlgPageShowGraph::toCanvas(shape.points()[0]);
        mouse(canvas, QEvent::MouseButtonPress, start);
        std::vector<double> ms;
        ms.reserve(size_t(events));
        for (int i = 0; i < events; ++i) {
            const double angle = 2 * 3.14159265 * i / events;
            const QPoint at = CDlgPageShowGraph::toCanvas(
                QPoint(128 + int(100 * std::cos(angle)), 128 + int(100 * std::sin(angle))));
            const double before = threadCpuMs();
            mouse(canvas, QEvent::MouseMove, at);
            canvas.render(&frame);
            ms.push_back(threadCpuMs() - before);
        }
        mouse(canvas, QEvent::MouseButtonRelease, start);
        std::sort(ms.begin(), ms.end());
        std::printf("%s figure, point drag, %d mouse events: median %.3f ms, worst %.3f ms per event (goal <= 4 ms)\n",
                    gradient ? "gradient" : "motion", events, ms[ms.size() / 2], ms.back());
    }
    return 0;
}
