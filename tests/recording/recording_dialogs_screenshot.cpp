// Saves pictures of the recording dialog (opening, recording, waiting) and the segment dialog on
// the effect page:  recording_dialogs_screenshot <folder> [prefix]
#include "vantor/effect/dlg_effect_light_program.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/recording/dlg_dmx_record.h"
#include "vantor/recording/dlg_dmx_time_zone.h"

#include "fake_page_context.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr std::uint8_t kModel = 0xB3;

// Builds a sealed 20-byte answer of command 0x61; each pair in `at` is an offset and the value to
// put there.
QByteArray answer(std::uint8_t sub, std::initializer_list<std::pair<int, int>> at = {})
{
    return answer_frames::sealed({0xFD, 20, 0x61, kModel, sub}, 20, at);
}

// The page with the dialog drawn over it where it would stand, centred.
QPixmap over(QWidget* page, QWidget* dialog)
{
    QPixmap shot = page->grab();
    QPainter painter(&shot);
    const QPixmap picture = dialog->grab();
    const QPoint at((shot.width() - picture.width()) / 2, (shot.height() - picture.height()) / 2);
    // The grabbed dialog has no window frame, so one is painted: one pixel at the left, right and
    // bottom and a 24 pixel strip on top for the title. That is where the offset (1, 24) and the
    // extra size (2, 25) come from.
    painter.fillRect(QRect(at - QPoint(1, 24), picture.size() + QSize(2, 25)), QColor(70, 90, 120));
    painter.setPen(Qt::white);
    // Subtracting -8 moves the title eight pixels to the right of the dialog's left edge.
    painter.drawText(QRect(at - QPoint(-8, 24), QSize(picture.width(), 24)), Qt::AlignVCenter, dialog->windowTitle());
    painter.drawPixmap(at, picture);
    return shot;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const QString prefix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("recording-");

    FakePageContext fake;
    fake.status.connectAs(kModel);
    for (int g = 1; g <= 6; ++g)
        fake.reportGroup(g, true);
    auto* page = static_cast<CDlgEffectLightProgram*>(makeEffectLightProgramPage(fake.context, nullptr));
    page->resize(1280, 900);
    page->show();
    page->chooseMode(3);
    effect_frames::Segments segments;
    segments.count = 2;
    // A block is start, end and position. The first plays seconds 0 to 120 from position 0; the
    // second plays 150 to 240 from 122, which leaves a visible gap of two seconds.
    segments.segments[0] = TimeBlock{0, 120, 0};
    segments.segments[1] = TimeBlock{150, 240, 122};
    segments.enabled = {true, true};
    segments.recordingLength = 240;
    // The write frame has the layout the time line reads, so changing the first byte to 0xFD and
    // the action byte to 0 turns it into the controller's answer.
    QByteArray frame = effect_frames::segmentsWrite(kModel, 3, segments);
    frame[0] = char(0xFD);
    frame[5] = 0;
    page->timeLine().receiveSegments(frame);

    bool ok = true;
    const auto save = [&](const QPixmap& shot, const char* name) {
        // The save stands before `&& ok`, so later pictures are still written after one has
        // failed, while the failure stays recorded.
        ok = shot.save(out.filePath(prefix + QString::fromLatin1(name))) && ok;
    };

    auto* record = new CDlgDMXRecord(fake.context, page->timeLine(), 3, page);
    record->show();
    save(over(page, record), "dialog.png");
    // Needed before the click, which asks the first question at once. The second answer is for the
    // question after the erase.
    fake.prompts.answers = {true, true};
    record->findChild<QPushButton*>(QStringLiteral("1115"))->click();
    // The bar moves one step a second while preparing, so seven seconds give the picture a partly
    // filled bar.
    fake.scheduler.advance(7000);
    save(over(page, record), "preparing.png");
    fake.dispatcher.dispatch(answer(0xA4));
    // Runs the posted question, which takes the second prepared yes and starts the recording.
    // Without this step the progress report below would be ignored.
    fake.scheduler.advance(0);
    // Byte 5 marks a progress report and byte 11 is the low byte of its seconds, here 222 of the
    // bar's 600.
    fake.dispatcher.dispatch(answer(0x00, {{5, 0x9D}, {11, 222}}));
    save(over(page, record), "recording.png");
    record->hide();

    // Two segments are loaded, so number 2 opens for editing, while number 3 further down opens as
    // a new one.
    auto* segment = new CDlgDmxTimeZone(fake.context, page->timeLine(), 2, page);
    segment->show();
    save(over(page, segment), "segment-edit.png");
    segment->hide();
    auto* added = new CDlgDmxTimeZone(fake.context, page->timeLine(), 3, page);
    added->show();
    save(over(page, added), "segment-new.png");
    added->hide();
    // A picture that could not be saved makes the program fail, so a calling script can notice it.
    return ok ? 0 : 1;
}
