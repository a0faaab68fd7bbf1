// Not a test: pictures of the whole screen with the start-up window, then with each built page,
// for a look by eye on a real X server (Xvfb):
//   xvfb-run -s "-screen 0 1280x900x24" desktop_screenshots OUT_FOLDER NAME_PREFIX
// writes OUT_FOLDER/NAME_PREFIX-startup.png, OUT_FOLDER/NAME_PREFIX-page-<command>.png and, after
// a connect to a port where nothing answers, OUT_FOLDER/NAME_PREFIX-connect-failure.png.
#include "controls/chinese_translation.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/page_table.h"
#include "vantor/app/vantor_app.h"
#include "vantor/app/command_ids.h"
#include "vantor/app/controller_services.h"
#include "vantor/app/vantor_view.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool saveScreen(const QString& path)
{
    QTest::qWait(300);  // let the X server draw what was just mapped
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor"));
    chinese_translation::install(application);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString prefix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("desktop");

    QTemporaryDir state;
    QSettings settings(state.filePath(QStringLiteral("state.ini")), QSettings::IniFormat);
    // A terminal nobody answers on: the scan tries every rate and gives up.
    const int silentMaster = posix_openpt(O_RDWR | O_NOCTTY);
    if (silentMaster < 0 || grantpt(silentMaster) != 0 || unlockpt(silentMaster) != 0)
        return 1;
    const QString silentPort = QString::fromLocal8Bit(ptsname(silentMaster));
    CVantorApp* app = nullptr;
    CVantorApp vantor(&settings, [&app, silentPort] {
        if (app)
            app->controller()->link().procedure().addPorts({silentPort});
        return QStringList{silentPort};
    }, state.path());
    app = &vantor;
    if (!vantor.initInstance())
        return 1;
    CMainFrame* frame = vantor.mainFrame();
    if (!QTest::qWaitForWindowExposed(frame))
        return 1;
    std::printf("window at %d,%d size %dx%d on a %dx%d screen\n", frame->x(), frame->y(), frame->width(),
                frame->height(), frame->screen()->size().width(), frame->screen()->size().height());
    bool ok = saveScreen(QDir(folder).filePath(prefix + QStringLiteral("-startup.png")));
    for (const PageEntry& entry : pageTable()) {
        if (!entry.make)
            continue;
        frame->view()->showPage(entry.commandId);
        ok = saveScreen(QDir(folder).filePath(QStringLiteral("%1-page-%2.png").arg(prefix).arg(entry.commandId))) && ok;
    }

    frame->view()->showPage(command_id::kLightScene);
    frame->view()->setPortNames({silentPort});
    vantor.controller()->link().procedure().addPorts({silentPort});
    // The message box runs its own loop: look for it from a timer that fires inside that loop.
    bool failureShown = false;
    QTimer poll;
    poll.setInterval(200);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || failureShown)
            return;
        failureShown = true;
        ok = saveScreen(QDir(folder).filePath(prefix + QStringLiteral("-connect-failure.png"))) && ok;
        box->close();
    });
    poll.start();
    frame->view()->handleCommand(command_id::kConnect);
    if (!QTest::qWaitFor([&] { return failureShown; }, 60000)) {
        std::printf("FAILED no message after connecting to a silent port\n");
        ok = false;
    }
    poll.stop();
    frame->close();
    vantor.exitInstance();
    ::close(silentMaster);
    return ok ? 0 : 1;
}
