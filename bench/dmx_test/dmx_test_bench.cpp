// Prints, for the DMX channel test against the paced simulated controller over a pty:
//  - the longest UI-thread stall while slider 1 of page 1 is dragged through 0..255 in 40
//    drag-and-release strokes (a write at each release), and how many of those writes reached
//    the controller (the others were superseded in the queue) and how late the last one landed;
//  - the longest stall while the installer pages through all 26 pages, one every 30 ms.
//   dmx_test_bench [rounds]
#include "vantor/global/dlg_global_setting.h"
#include "vantor/global/dlg_global_setting_channel_testing.h"

#include "controls/my_color_button.h"
#include "latency_probe.h"
#include "pty_controller_rig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

int pageOneWrites(roomsim::Simulator& sim)
{
    int writes = 0;
    for (const roomsim::ReceivedUnit& unit : sim.received()) {
        const QByteArray& b = unit.bytes;
        if (b.size() > 11 && quint8(b[2]) == 0x64 && quint8(b[4]) == 0xF6 && quint8(b[5]) == 1 && quint8(b[11]) == 1)
            ++writes;
    }
    return writes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    roomsim::SimulatorOptions options;  // paced at the line rate
    PtyControllerRig rig(options);
    QString error;
    if (!rig.startSimulator(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    rig.connect(false);
    if (!PtyControllerRig::waitFor([&] { return rig.connected(); }, 30000))
        return 2;
    std::unique_ptr<CDlgGlobalSetting> page(static_cast<CDlgGlobalSetting*>(makeGlobalSettingPage(*rig.context, nullptr)));
    page->resize(1280, 900);
    page->show();
    CDlgGlobalSettingChannelTesting& dialog = *page->dmxTestDialog();
    dialog.show();

    {
        LatencyProbe idle;
        idle.start();
        pump(1000);
        idle.stop();
        std::printf("idle loop: longest stall %.1f ms, p99 %.1f ms\n", idle.longestStallMs(), idle.percentileMs(99));
    }

    for (int round = 1; round <= rounds; ++round) {
        dialog.prepare();
        if (!PtyControllerRig::waitFor([&] { return dialog.test().valuesArrived(); }, 30000))
            return 3;
        rig.simulator().clearReceived();
        QSlider* slider = dialog.slider(0);
        LatencyProbe drag;
        drag.start();
        constexpr int kStrokes = 40;
        int value = 0;
        for (int stroke = 0; stroke < kStrokes; ++stroke) {
            slider->setSliderDown(true);
            for (int step = 0; step < 6 && value < 255; ++step) {
                slider->setValue(++value);
                pump(4);
            }
            slider->setSliderDown(false);  // the release writes the page
            pump(4);
        }
        QElapsedTimer settle;
        settle.start();
        PtyControllerRig::waitFor([&] {
            const auto all = rig.simulator().received();
            return std::any_of(all.begin(), all.end(), [&](const roomsim::ReceivedUnit& unit) {
                const QByteArray& b = unit.bytes;
                return b.size() > 22 && quint8(b[4]) == 0xF6 && quint8(b[5]) == 1 && quint8(b[22]) == value;
            });
        }, 30000);
        const qint64 lastLandedMs = settle.elapsed();
        drag.stop();

        LatencyProbe paging;
        paging.start();
        for (int p = 1; p <= 26; ++p) {
            dialog.pageButton(p)->click();
            pump(30);
        }
        PtyControllerRig::waitFor([&] { return dialog.test().valuesArrived(); }, 30000);
        paging.stop();
        std::printf("round %d: drag of %d strokes: longest stall %.1f ms (work %.1f ms), %d of %d writes on the line, "
                    "last value %d there %lld ms after the last release; 26 pages: longest stall %.1f ms (work %.1f ms), "
                    "p99 %.1f ms\n",
                    round, kStrokes, drag.longestStallMs(), drag.longestWorkMs(), pageOneWrites(rig.simulator()),
                    kStrokes, value, static_cast<long long>(lastLandedMs), paging.longestStallMs(),
                    paging.longestWorkMs(), paging.percentileMs(99));
        dialog.close();
        dialog.show();
    }
    return 0;
}
