// Saves pictures of tessary's window for review:
//   tessary_screenshots OUT_DIR
// writes tessary-configuration.png, tessary-channels.png, tessary-entry-editor.png and
// tessary-index-panel.png with the golden fixture shutter_rgb_gobo.dat loaded, and
// tessary-save-dialog.png: the save dialog as "保存" opens it for a new file, proposed in vantor's
// library folder (run it under Xvfb: the dialog is a real one).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "controls/chinese_translation.h"
#include "tessary/app/dlg_light_configuration.h"
#include "tessary/app/qt_tessary_prompts.h"
#include "tessary/rules/document_rules.h"

#include "tessary_scripted_prompts.h"
#include "tessary/app/dlg_channel_def.h"
#include "tessary/app/dlg_light.h"
#include "tessary/app/dlg_new.h"
#include "tessary/app/main_frame.h"
#include "tessary/app/tessary_view.h"

int main(int argc, char** argv)
{
    // This has to come before QApplication, which loads its platform plugin while it is
    // constructed. A platform already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    chinese_translation::install(app);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // Declared before the frame, which is given its address, so that it is destroyed after the
    // frame.
    TessaryScriptedPrompts prompts;
    CMainFrame frame(&prompts);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.placeCentred(screen->availableGeometry());
    frame.show();
    // Both queues are filled before onFileOpen, which asks while it runs; an empty openFiles would
    // count as a cancelled file dialog.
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
    // save() stands left of the && so that this picture is written even when an earlier one
    // failed, while ok still remembers the failure.
    ok = frame.grab().save(out.filePath(QStringLiteral("tessary-channels.png"))) && ok;

    // Shown with show() and not run modally, so that main keeps control and can grab it.
    CDlgNew editor(page.record().channels[6], 2, prompts, &frame);
    editor.show();
    QApplication::processEvents();
    ok = editor.grab().save(out.filePath(QStringLiteral("tessary-entry-editor.png"))) && ok;
    editor.hide();

    page.channelPage()->selectChannel(5);
    QApplication::processEvents();
    ok = frame.grab().save(out.filePath(QStringLiteral("tessary-index-panel.png"))) && ok;

    // A new fixture typed in, vantor's library folder holding two files already.
    QTemporaryDir programs;
    const QString library = QDir(programs.path()).filePath(QString::fromUtf8(document_rules::kLibraryFolderName));
    QDir().mkpath(library);
    // The copies give the dialog files to list; the folder goes away with the temporary directory.
    for (const char* name : {"shutter_rgb_gobo.dat", "three_channels.dat"})
        QFile::copy(QStringLiteral(FIXTURE_GOLDEN_DIR "/") + QLatin1String(name), QDir(library).filePath(QLatin1String(name)));
    frame.view()->setLibraryFolderCandidates({library});
    prompts.yesNo = {false};
    frame.view()->onFileNew();
    page.showConfigurationPage();
    page.configurationPage()->modelBox()->setText(QStringLiteral("摇头灯MH230"));
    QApplication::processEvents();
    // Real dialogs this time. The frame itself keeps the scripted prompts.
    QtTessaryPrompts onScreen(&frame);
    // The timer is started first because chooseSaveFile blocks until its dialog is closed. The
    // lambda then runs from the dialog's own event loop, 1.5 seconds later, when the dialog has
    // had time to appear.
    QTimer::singleShot(1500, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QPixmap shot;
        // Window 0 means the whole screen, so the picture holds the dialog as it stands on the
        // display.
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen && QGuiApplication::platformName() == u"xcb")
            shot = screen->grabWindow(0);
        if (shot.isNull() && dialog) {
            // Offscreen: the window with the dialog laid over it.
            shot = frame.grab();
            QPainter painter(&shot);
            // Both geometries are in screen coordinates, so their difference is the dialog's place
            // inside the picture of the frame.
            painter.drawPixmap(dialog->geometry().topLeft() - frame.geometry().topLeft(), dialog->grab());
        }
        ok = !shot.isNull() && shot.save(out.filePath(QStringLiteral("tessary-save-dialog.png"))) && ok;
        // Closing the dialog ends its event loop and lets chooseSaveFile return; otherwise the
        // program would wait for a user.
        if (dialog)
            dialog->close();
    });
    // The returned path is ignored, as the call serves only to bring the dialog up.
    onScreen.chooseSaveFile(document_rules::proposedSavePath(frame.view()->currentFile(),
                                                             page.configurationPage()->modelBox()->text(),
                                                             frame.view()->libraryFolder()));
    prompts.yesNoCancel = {TessaryPrompts::Answer::No};
    return ok ? 0 : 1;
}
