// A fader dragged across its range for 5 s at 60 moves a second (the scene page's global
// brightness) against the paced simulated controller on a pty, through the record rule and the
// real link. Prints, per drag and over all: the time from the last move until the controller
// holds that value, the frames the page sent and the controller received, and the longest the
// transmit queue grew (a copy of the link's queue fed the same frames on the same clock).
//   fader_bench [drags]
#include "mirrored_sender.h"
#include "pty_controller_rig.h"
#include "vantor/link/transmit_queue.h"
#include "vantor/scene/light_scene_editor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kScene = 4;
constexpr int kMovesPerSecond = 60;
constexpr int kDragMs = 5000;
constexpr int kGlobalBrightnessByte = 7;

int writesReceived(roomsim::Simulator& sim)
{
    int n = 0;
    for (const auto& unit : sim.received())
        n += unit.bytes.size() == 95 && std::uint8_t(unit.bytes[2]) == LightSceneRecord::kWriteCommand;
    return n;
}

int heldBrightness(roomsim::Simulator& sim)
{
    int value = -1;
    sim.withController([&](roomsim::RoomController& c) {
        const QByteArray r = c.state().record(QStringLiteral("scene-light/%1").arg(kScene));
        if (r.size() > kGlobalBrightnessByte)
            value = std::uint8_t(r[kGlobalBrightnessByte]);
    });
    return value;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int drags = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    roomsim::SimulatorOptions options;  // paced at the line rate, as the hardware
    options.modelCode = 0xB3;
    PtyControllerRig rig(options);
    QString error;
    if (!rig.startSimulator(&error)) {
        std::fprintf(stderr, "cannot start the simulator: %s\n", error.toUtf8().constData());
        return 2;
    }
    rig.connect(false);
    if (!PtyControllerRig::waitFor([&] { return rig.connected(); }, 20000)) {
        std::fprintf(stderr, "no connection\n");
        return 2;
    }
    MirroredSender sender(rig.context->sender);
    LightSceneEditor editor(sender, rig.scheduler, [&] { return rig.session().modelCode(); });
    editor.attach(rig.context->dispatcher);
    editor.setModelCode(rig.session().modelCode());
    editor.selectScene(kScene);
    if (!PtyControllerRig::waitFor([&] { return editor.lightRecordLoaded() && editor.functionSettingsLoaded(); }, 20000)) {
        std::fprintf(stderr, "the scene's record did not come\n");
        return 2;
    }

    qint64 worstSettleMs = 0;
    int worstQueue = 0;
    for (int drag = 1; drag <= drags; ++drag) {
        sender.reset();
        const int receivedBefore = writesReceived(rig.simulator());
        const int moves = kMovesPerSecond * kDragMs / 1000;
        QElapsedTimer clock;
        clock.start();
        int last = 0;
        QElapsedTimer settle;
        for (int i = 1; i <= moves; ++i) {
            // Across the range and back, ending off either end so the last value is distinct.
            const int phase = (i * 2 * 100 / moves) % 200;
            last = std::min(99, phase <= 100 ? phase : 200 - phase) + (drag % 2);
            editor.setGlobalBrightness(last);
            if (i == moves) {
                settle.start();
                break;
            }
            const qint64 due = qint64(i) * 1000 / kMovesPerSecond;
            PtyControllerRig::waitFor([&] { return clock.elapsed() >= due; }, 1000);
        }
        if (!PtyControllerRig::waitFor([&] { return heldBrightness(rig.simulator()) == last; }, 10000)) {
            std::fprintf(stderr, "drag %d: the controller never held %d\n", drag, last);
            return 1;
        }
        const qint64 settleMs = settle.elapsed();
        PtyControllerRig::waitFor([] { return false; }, 300);  // let the last frames arrive
        const int received = writesReceived(rig.simulator()) - receivedBefore;
        std::printf("drag %d: %d moves in %lld ms, %d frames sent by the page (%d of them reads), %d writes reached the controller, "
                    "longest queue %d, last value held %lld ms after the last move\n",
                    drag, moves, static_cast<long long>(clock.elapsed() - settle.elapsed()), sender.sent, sender.unkeyed, received,
                    sender.longest, static_cast<long long>(settleMs));
        worstSettleMs = std::max(worstSettleMs, settleMs);
        worstQueue = std::max(worstQueue, sender.longest);
    }
    std::printf("longest from the last move to the controller holding it: %lld ms (goal <= 150 ms); "
                "longest queue %d (one record: never two writes of it waiting)\n",
                static_cast<long long>(worstSettleMs), worstQueue);
    return worstSettleMs <= 150 ? 0 : 1;
}
