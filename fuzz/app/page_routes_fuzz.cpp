#include "fake_page_context.h"
#include "vantor/app/page_table.h"
#include "vantor/effect/dlg_effect_light_program.h"
#include "vantor/effect/dlg_effect_light_scene_program.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/page/dlg_base.h"
#include "vantor/recording/dlg_dmx_record.h"
#include "vantor/timeline/time_line_model.h"

#include <QApplication>
#include <QByteArray>
#include <QPushButton>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Every page of the program's page table, built as the view builds it, with all its answer
// routes on one dispatcher. First byte picks the mode and the connected model code; the rest
// is one burst. A page that trusts a count or index from the controller shows up here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static int argc = 1;
    static char name[] = "page_routes_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        if (QCoreApplication::instance())
            return QCoreApplication::instance();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return static_cast<QCoreApplication*>(new QApplication(argc, argv));
    }();
    static FakePageContext* fakes = [] {
        auto* f = new FakePageContext;
        f->dispatcher.setLogSink([](const QString&) {});
        f->status.connectAs(0xB3);
        return f;
    }();
    static std::vector<std::unique_ptr<CDlgBase>> pages = [] {
        std::vector<std::unique_ptr<CDlgBase>> built;
        for (const PageEntry& entry : pageTable()) {
            if (entry.make)
                built.emplace_back(entry.make(fakes->context, nullptr));
        }
        // The block editor opened on mode 3, group 2, block 1, so its tabs listen too.
        for (const auto& page : built)
            if (auto* effect = dynamic_cast<CDlgEffectLightProgram*>(page.get()))
                effect->blockEditor()->prepare(TimeLineSelection{3, 2, 1});
        return built;
    }();
    // The recording dialog lives only while open; bit 1 of the first byte has it wait for the
    // controller, so its reports count.
    static TimeLineModel recordingModel;
    static EffectTimeLine recordingTimeLine(recordingModel, fakes->sender, fakes->scheduler, [] { return std::uint8_t(0xB3); });
    static CDlgDMXRecord* recording = new CDlgDMXRecord(fakes->context, recordingTimeLine, 1);
    if ((data[0] & 2) != 0 && recording->session().canStart())
        recording->findChild<QPushButton*>(QStringLiteral("1115"))->click();
    (void)app;
    fakes->dispatcher.setRdmMode((data[0] & 1) != 0);
    const std::size_t burstSize = size - 1 > 4096 ? 4096 : size - 1;
    fakes->dispatcher.dispatch(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(burstSize)));
    fakes->scheduler.advance(0);
    fakes->prompts.told.clear();
    fakes->prompts.questions.clear();
    fakes->sender.sent.clear();
    return 0;
}
