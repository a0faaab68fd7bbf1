// Saves pictures of "雾机控制" with a controller's data on both phases:
//   fog_dialog_screenshot <folder>
#include "vantor/fog/dlg_fog_machine_control.h"
#include "vantor/fog/dlg_page_fog_machine_control.h"
#include "vantor/fog/fog_machine.h"

#include "answer_frames.h"
#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include <cstdio>

namespace {

constexpr std::uint8_t kModel = 0xB3;

QByteArray stepAnswer(int phase, int step, int total, int durationMs, std::initializer_list<int> values)
{
    // Values fill the bytes from 14 on; callers give ten, one for each channel. A duration of 2500
    // is 0x09C4 and goes in as C4 09.
    QByteArray head = answer_frames::sealed({0xFD, 0x28, 0x65, kModel, 0x01, 0, 0, 3, phase, 0, step, total}, 40);
    head[12] = char(durationMs & 0xFF);
    head[13] = char(durationMs >> 8);
    int i = 14;
    for (int v : values)
        head[i++] = char(v);
    return answer_frames::sealed(head.left(39), 40);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. A value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    FakeScheduler scheduler;
    RecordingFrameSender sender;
    FogMachine machine(sender, scheduler, [] { return kModel; });
    CDlgFogMachineControl dialog(machine);
    dialog.setConnected(true);
    dialog.setMode(3);
    dialog.show();
    dialog.prepare();
    // Enabled, address 101, six channels and loop: the first picture shows columns 7 to 10 out of
    // use.
    machine.receiveSettings(answer_frames::sealed({0xFD, 0x1E, 0x65, kModel, 0x04, 0, 0, 3, 1, 1, 0, 101, 6, 2}, 30));
    machine.receiveStep(stepAnswer(1, 1, 3, 2500, {255, 128, 64, 0, 200, 30, 0, 0, 0, 0}));
    dialog.adjustSize();
    std::printf("size hint %dx%d\n", dialog.width(), dialog.height());
    bool saved = dialog.grab().save(out.filePath(QStringLiteral("fog-start-phase.png")));

    // The switch comes before the answer so that the run phase is on show and waiting when its
    // step arrives.
    dialog.tabs()->setCurrentIndex(1);
    machine.receiveStep(stepAnswer(2, 1, 4, 800, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    // save() stands left of && so that this picture is written even if an earlier one failed; one
    // failure still makes the exit code 1.
    saved = dialog.grab().save(out.filePath(QStringLiteral("fog-run-phase.png"))) && saved;

    dialog.setConnected(false);
    saved = dialog.grab().save(out.filePath(QStringLiteral("fog-offline.png"))) && saved;
    return saved ? 0 : 1;
}
