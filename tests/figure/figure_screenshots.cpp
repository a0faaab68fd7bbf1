// Saves pictures of the figure dialog, a colour plate tab with its slot list and the dimming
// dialog:   figure_screenshots <folder>
#include "vantor/effect/block_editor.h"
#include "vantor/figure/dlg_show_graph.h"
#include "vantor/global/dlg_dimming.h"
#include "vantor/plate/dlg_color_plate_effect.h"
#include "vantor/plate/dlg_tab3.h"

#include "fake_page_context.h"

#include "common/controller_protocol.h"
#include "controls/chinese_translation.h"
#include "vantor/model/figure_record.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr std::uint8_t kModel = 0xB8;

// Turns a prepared frame into a controller answer: start byte, length, then the checksum in the
// last byte. The checksum covers the first two, so it comes last, and callers must leave the final
// byte free because it is overwritten.
QByteArray sealed(QByteArray frame)
{
    frame[0] = char(0xFD);
    frame[1] = char(frame.size());
    frame[frame.size() - 1] = char(controller_protocol::checksum(frame, int(frame.size()) - 1));
    return frame;
}

// Writes into the given folder, which has to exist already, as saving a pixmap does not create
// one.
void save(const QPixmap& shot, const QDir& out, const QString& name)
{
    shot.save(out.filePath(name));
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the QApplication is built, so this must come first. A platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    chinese_translation::install(app);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    FakePageContext fake;
    fake.status.connectAs(kModel);

    for (FigureTable table : {FigureTable::Motion, FigureTable::Colour}) {
        // The mode is the same for both tables; the numbers 52 and 61 are user figures in their
        // own table.
        CDlgShowGraph dialog(fake.context, table, 1, table == FigureTable::Motion ? 52 : 61);
        dialog.show();
        figure_geometry::Points points = figure_geometry::defaultPoints();
        // Two control points are moved so that the picture shows a figure other than the default
        // one.
        points[1] = QPoint(230, 60);
        points[7] = QPoint(40, 200);
        QByteArray answer = figure_record::writeFrame(kModel, {table, dialog.number(), points, QStringLiteral("wave")}, 1);
        // Turns the write into an answer to a read. The checksum no longer fits after this, but
        // sealed() works it out again.
        answer[5] = 0;
        fake.dispatcher.dispatch(sealed(answer));
        // Lets pending events run before the picture is taken.
        QApplication::processEvents();
        save(dialog.grab(), out, table == FigureTable::Motion ? "figures-dialog-motion.png" : "figures-dialog-gradient.png");
    }

    {
        EffectBlockEditor editor(fake.sender, fake.scheduler, fake.model, [] { return kModel; });
        QWidget host;
        host.resize(1280, 900);
        // Sub code and list code go together: the record below is sent under the first and the
        // slot list under the second, and the tab is built with both.
        for (auto [kind, sub, list, name] :
             {std::tuple{effect_tabs::TabKind::ColourPlate, std::uint8_t(0x21), std::uint8_t(0xA7), "figures-colour-plate-tab.png"},
              std::tuple{effect_tabs::TabKind::Pattern, std::uint8_t(0x41), std::uint8_t(0xA8), "figures-pattern-tab.png"}}) {
            const effect_tabs::Tab tab{kind, 1, QString(), sub, 32, list};
            // The page has the host as its parent and the unique_ptr as its owner. It is deleted
            // at the end of each round, before the host, and Qt then takes it off the host's list
            // of children.
            std::unique_ptr<CDlgTab3> page(static_cast<CDlgTab3*>(makePlateTab(EffectTabCall{fake.context, {1, 1, 1}, tab, editor, &host})));
            page->resize(900, 420);
            page->show();
            host.show();
            QByteArray record(32, '\0');
            record[2] = 0x61;
            record[4] = char(sub);
            record[7] = record[8] = record[9] = 1;
            // The same settings sit two bytes further on in a colour plate record than in a
            // pattern record.
            const int shift = kind == effect_tabs::TabKind::ColourPlate ? 2 : 0;
            record[12 + shift] = 1;
            record[13 + shift] = 1;
            record[14 + shift] = 1;
            record[15 + shift] = 1;
            record[17 + shift] = 50;
            record[18 + shift] = 15;
            fake.dispatcher.dispatch(sealed(record));
            QByteArray listAnswer(20, '\0');
            listAnswer[2] = 0x61;
            listAnswer[4] = char(list);
            listAnswer[6] = listAnswer[7] = listAnswer[8] = listAnswer[9] = 1;
            // Twelve slots are shown. 0xA0 has the first and third bits from the top set, which
            // ticks slots 1 and 3, and 0x80 in the next byte ticks slot 9.
            listAnswer[10] = 12;
            listAnswer[12] = char(0xA0);
            listAnswer[13] = char(0x80);
            listAnswer[16] = 9;
            fake.dispatcher.dispatch(sealed(listAnswer));
            // The list is fed in before this click, so the popup has its slots when the picture is
            // taken.
            page->effectLabel()->click();
            QApplication::processEvents();
            QPixmap shot = page->grab();
            QPainter painter(&shot);
            CDlgColorPlateEffect* popup = page->slotPopup();
            // Grabbing the page does not take in the popup, so it is painted on top, with its
            // screen position turned into page coordinates.
            painter.drawPixmap(page->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
            // The painter must let go of the pixmap before it is saved.
            painter.end();
            save(shot, out, name);
        }
    }

    {
        CDlgDimming dialog(fake.context);
        dialog.show();
        QByteArray lower(95, '\0');
        lower[2] = 0x31;
        lower[4] = 25;
        for (int i = 0; i < 4; ++i) {
            // The third box gets 11 and the others 10, so both states appear in the picture.
            lower[8 + i] = char(i == 2 ? 11 : 10);
            lower[20 + i] = char(10 + 10 * i);
        }
        QByteArray upper(95, '\0');
        upper[2] = 0x31;
        upper[4] = 26;
        // Upper limits run 100, 90, 80, 70 against lower ones of 10, 20, 30, 40, so the eight
        // boxes all show different values.
        for (int i = 0; i < 4; ++i)
            upper[20 + i] = char(100 - 10 * i);
        fake.dispatcher.dispatch(sealed(lower));
        fake.dispatcher.dispatch(sealed(upper));
        QApplication::processEvents();
        save(dialog.grab(), out, "figures-dimming.png");
    }
    return 0;
}
