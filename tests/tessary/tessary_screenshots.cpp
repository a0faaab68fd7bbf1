// Saves pictures of tessary's window for review:
//   tessary_screenshots OUT_DIR
// writes tessary-configuration.png, tessary-channels.png and tessary-entry-editor.png, with the
// golden fixture shutter_rgb_gobo.dat loaded.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>

#include "tessary_scripted_prompts.h"
#include "tessary/app/dlg_channel_def.h"
#include "tessary/app/dlg_light.h"
#include "tessary/app/dlg_new.h"
#include "tessary/app/main_frame.h"
#include "tessary/app/tessary_view.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    TessaryScriptedPrompts prompts;
    CMainFrame frame(&prompts);
    frame.show();
    prompts.yesNoCancel = {TessaryPrompts::Answer::No};
    prompts.openFiles = {QStringLiteral(FIXTURE_GOLDEN_DIR "/shutter_rgb_gobo.dat")};
    frame.view()->onFileOpen();
    QApplication::processEvents();
    bool ok = frame.grab().save(out.filePath(QStringLiteral("tessary-configuration.png")));

    CDlgLight& page = *frame.view()->mainPage();
    page.showChannelPage();
    page.channelPage()->selectChannel(6);
    page.channelPage()->selectEntry(2);
    QApplication::processEvents();
    ok = frame.grab().save(out.filePath(QStringLiteral("tessary-channels.png"))) && ok;

    CDlgNew editor(page.record().channels[6], 2, prompts, &frame);
    editor.show();
    QApplication::processEvents();
    ok = editor.grab().save(out.filePath(QStringLiteral("tessary-entry-editor.png"))) && ok;
    editor.hide();

    page.channelPage()->selectChannel(5);
    QApplication::processEvents();
    ok = frame.grab().save(out.filePath(QStringLiteral("tessary-index-panel.png"))) && ok;
    prompts.yesNoCancel = {TessaryPrompts::Answer::No};
    return ok ? 0 : 1;
}
