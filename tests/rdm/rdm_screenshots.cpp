// Saves pictures of the RDM page with three fixtures and of one fixture's configuration dialog:
//   rdm_screenshots <folder> [width height]
#include "vantor/patch/dlg_light_library_setting.h"
#include "vantor/rdm/dlg_rdm_configuration.h"
#include "vantor/rdm/dlg_rdm_mgt.h"

#include "answer_frames.h"
#include "fake_page_context.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

// Needs no controller: the page runs on fakes, and the answers it would get are dispatched by
// hand. Returns 0 if the three pictures were saved, otherwise 1.
int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform when constructed. A platform set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The size counts only if both numbers are given; a lone width is ignored.
    const int width = argc > 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 1024;
    const int height = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 560;

    FakePageContext fake;
    CDlgLightLibrarySetting host(fake.context);
    fake.status.connectAs(0xB3);
    host.resize(width, height);
    host.show();
    host.showChild(PatchChild::Rdm);
    // No session runs here to switch the mode, so status and dispatcher are both set by hand.
    fake.status.setRdmMode(true);
    fake.dispatcher.setRdmMode(true);
    std::map<int, RdmDeviceRecord> devices;
    const char* const models[] = {"Spot 250", "Wash 19x15", "Beam 7R"};
    const int footprints[] = {512, 16, 8};
    const int addresses[] = {1, 20, 40};
    for (int i = 0; i < 3; ++i) {
        RdmDeviceRecord d;
        d.uid = {0x01, 0xA2, 0x00, 0x00, 0x3C, std::uint8_t(0x0F + i)};
        d.model = QString::fromUtf8(models[i]);
        d.footprint = footprints[i];
        d.startAddress = addresses[i];
        // Records count from 1, so table row 0 is record 1.
        devices[i + 1] = d;
    }
    fake.feed.rdmDevicesFound(devices);
    bool ok = host.grab().save(QDir(out).filePath(QStringLiteral("rdm-page.png")));

    auto* page = static_cast<CDlgRdmMgt*>(host.child(PatchChild::Rdm));
    page->cellClicked(0, CDlgRdmMgt::ColAdvanced);
    CDlgRdmConfiguration* dialog = page->configuration();
    QByteArray info(19, '\0');
    // Bytes 10 and 11 are 2 and 0, thus 2 * 256 = 512 channels, in step with the first device
    // above.
    const int bytes[] = {1, 0, 0x12, 0x34, 0x01, 0x01, 1, 2, 0, 7, 0x02, 0x00, 3, 5, 0, 1, 0, 0, 2};
    for (int i = 0; i < 19; ++i)
        info[i] = char(bytes[i]);
    // The UID is that of the first device, whose dialog is open.
    fake.dispatcher.dispatch(answer_frames::rdm(0x01, 0x21, {0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F}, info));
    // The save stands before ok so that it still runs after an earlier failure.
    ok = dialog->grab().save(QDir(out).filePath(QStringLiteral("rdm-dialog.png"))) && ok;
    dialog->setExpanded(true);
    fake.dispatcher.dispatch(answer_frames::rdm(0x08, 0x21, {0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F}, QByteArray(1, 1)));
    // 0x23 sets both direction flags, pan range 0 and tilt range 2.
    fake.dispatcher.dispatch(answer_frames::rdm(0x0B, 0x21, {0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F}, QByteArray(1, 0x23)));
    // Lets pending updates run before the picture is taken.
    app.processEvents();
    ok = dialog->grab().save(QDir(out).filePath(QStringLiteral("rdm-dialog-expanded.png"))) && ok;
    return ok ? 0 : 1;
}
