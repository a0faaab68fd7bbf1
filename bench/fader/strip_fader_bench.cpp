// A fader of the channel strip in the sound scene program editor, dragged end to end for 5 s at
// 60 moves a second against the paced simulated controller on a pty, through the record rule
// and the real link. Prints, per drag and over all: the time from the last move until the
// controller holds that value, the frames sent and received, and the longest the transmit queue
// grew (a copy of the link's queue fed the same frames on the same clock).
//   strip_fader_bench [drags]
#include "mirrored_sender.h"
#include "pty_controller_rig.h"
#include "vantor/soundscene/dlg_sound_control_scene_program.h"
#include "vantor/soundscene/dlg_sound_control_tab8.h"
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"

#include <QApplication>
#include <QSlider>

#include <cstdio>

namespace {

constexpr int kMovesPerSecond = 60;
constexpr int kDragMs = 5000;
constexpr int kChannel = 5;
constexpr int kChannelByte = 32 + kChannel;
const sound_step::Place kPlace{1, 1, 1};

bool isStepWrite(const QByteArray& bytes)
{
    return bytes.size() == 70 && std::uint8_t(bytes[2]) == 0x62 && bytes[4] == 0x0B && bytes[5] == 1;
}

int writesReceived(roomsim::Simulator& sim)
{
    int n = 0;
    for (const auto& unit : sim.received())
        n += isStepWrite(unit.bytes);
    return n;
}

// The value the controller took last: it stores every step write as it comes.
int heldValue(roomsim::Simulator& sim)
{
    int value = -1;
    for (const auto& unit : sim.received())
        if (isStepWrite(unit.bytes))
            value = std::uint8_t(unit.bytes[kChannelByte]);
    return value;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int drags = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    roomsim::SimulatorOptions options;  // paced at the line rate, as the hardware
    options.modelCode = 0xB3;
    PtyControllerRig rig(options);
    QString error;
    if (!rig.startSimulator(&error)) {
        std::fprintf(stderr, "cannot start the simulator: %s\n", error.toUtf8().constData());
        return 2;
    }
    rig.simulator().withController([](roomsim::RoomController& c) {
        QByteArray group(40, '\0');
        group[10] = char(0x80);
        c.state().records[QStringLiteral("group/1")] = group;
        QByteArray lamp(32, '\0');
        lamp[10] = 16;
        lamp[28] = 1;
        c.state().records[QStringLiteral("lamp/1")] = lamp;
    });
    rig.connect(false);
    if (!PtyControllerRig::waitFor([&] { return rig.connected(); }, 20000)) {
        std::fprintf(stderr, "no connection\n");
        return 2;
    }
    MirroredSender sender(rig.context->sender);
    const PageContext& c = *rig.context;
    PageContext context{sender, c.dispatcher, c.scheduler, c.model, c.tableWrites, c.link, c.exchange, c.transfer, c.reads,
                        c.prompts};
    CDlgSoundControlSceneProgram editor(context, kPlace);
    editor.show();
    if (!PtyControllerRig::waitFor([&] { return editor.editor().arrived(); }, 20000)) {
        std::fprintf(stderr, "the step did not come\n");
        return 2;
    }
    QSlider* fader = editor.tab()->strip()->slider(kChannel);

    qint64 worstSettleMs = 0;
    int worstQueue = 0;
    for (int drag = 1; drag <= drags; ++drag) {
        sender.reset();
        const int receivedBefore = writesReceived(rig.simulator());
        const int moves = kMovesPerSecond * kDragMs / 1000;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer settle;
        int last = 0;
        fader->setSliderDown(true);
        for (int i = 1; i <= moves; ++i) {
            // Bottom to top and back, ending off either end so the last value is distinct.
            const int phase = (i * 2 * 255 / moves) % 510;
            last = std::min(254, phase <= 255 ? phase : 510 - phase) + (drag % 2);
            fader->setSliderPosition(last);
            if (i == moves) {
                fader->setSliderDown(false);
                settle.start();
                break;
            }
            const qint64 due = qint64(i) * 1000 / kMovesPerSecond;
            PtyControllerRig::waitFor([&] { return clock.elapsed() >= due; }, 1000);
        }
        if (!PtyControllerRig::waitFor([&] { return heldValue(rig.simulator()) == last; }, 10000)) {
            std::fprintf(stderr, "drag %d: the controller never held %d\n", drag, last);
            return 1;
        }
        const qint64 settleMs = settle.elapsed();
        PtyControllerRig::waitFor([] { return false; }, 300);  // let the last frames arrive
        const int received = writesReceived(rig.simulator()) - receivedBefore;
        std::printf("drag %d: %d moves in %lld ms, %d frames sent by the editor (%d of them without a key), %d writes "
                    "reached the controller, longest queue %d, last value held %lld ms after the last move\n",
                    drag, moves, static_cast<long long>(clock.elapsed() - settle.elapsed()), sender.sent,
                    sender.unkeyed, received, sender.longest, static_cast<long long>(settleMs));
        worstSettleMs = std::max(worstSettleMs, settleMs);
        worstQueue = std::max(worstQueue, sender.longest);
    }
    std::printf("longest from the last move to the controller holding it: %lld ms (goal <= 150 ms); "
                "longest queue %d (one record: never two writes of it waiting)\n",
                static_cast<long long>(worstSettleMs), worstQueue);
    return worstSettleMs <= 150 ? 0 : 1;
}
