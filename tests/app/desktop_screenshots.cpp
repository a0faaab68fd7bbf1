// Not a test: pictures of the whole screen with the start-up window, then with each built page,
// for a look by eye on a real X server (Xvfb):
//   xvfb-run -s "-screen 0 1280x900x24" desktop_screenshots OUT_FOLDER NAME_PREFIX
// writes OUT_FOLDER/NAME_PREFIX-startup.png and OUT_FOLDER/NAME_PREFIX-page-<command>.png.
#include "controls/chinese_translation.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/page_table.h"
#include "vantor/app/vantor_app.h"
#include "vantor/app/vantor_view.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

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
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor"));
    chinese_translation::install(application);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString prefix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("desktop");

    QTemporaryDir state;
    QSettings settings(state.filePath(QStringLiteral("state.ini")), QSettings::IniFormat);
    CVantorApp vantor(&settings, {}, state.path());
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
    frame->close();
    vantor.exitInstance();
    return ok ? 0 : 1;
}
