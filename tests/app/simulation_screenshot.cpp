// Not a test: a picture of the main window in 模拟模式, for a look by eye:
//   simulation_screenshot OUT.png [ROOM_FOLDER]
#include "controls/chinese_translation.h"
#include "vantor/app/command_ids.h"
#include "vantor/app/controller_wiring.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/simulation_mode.h"
#include "vantor/app/vantor_app.h"
#include "vantor/app/vantor_view.h"
#include "vantor/transfer/dlg_progress.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// Returns 0 only if the simulator connected and the picture was saved, 2 for a missing argument
// and 1 for any other failure.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor"));
    chinese_translation::install(application);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [ROOM_FOLDER]\n", argv[0]);
        return 2;
    }
    // Holds the settings and, if no room folder is given, the room too, so such a run leaves only
    // the picture behind. It is declared before its users and therefore removed after them.
    QTemporaryDir state;
    const QString room = argc > 2 ? QString::fromLocal8Bit(argv[2]) : state.filePath(QStringLiteral("房间 8"));
    QSettings settings(state.filePath(QStringLiteral("state.ini")), QSettings::IniFormat);
    CVantorApp vantor(&settings, [] { return QStringList(); }, state.path());
    if (!vantor.initInstance())
        return 1;
    // The result box would wait for a click and stand in the way of the picture.
    vantor.wiring()->progressDialog().showResult = [](const QString&) {};
    vantor.simulation()->chooseFolder = [room](const QString&) { return room; };
    vantor.mainFrame()->resize(1280, 800);
    vantor.mainFrame()->view()->handleCommand(command_id::kSimulationMode);
    // A timeout does not stop the run: the picture is still taken, to show how far the program
    // got, but the run counts as failed.
    const bool connected = QTest::qWaitFor([&] { return vantor.mainFrame()->view()->isConnected(); }, 30000);
    QTest::qWait(1500);  // the connect-time reads and the scene page's answers
    const bool saved = vantor.mainFrame()->grab().save(QString::fromLocal8Bit(argv[1]));
    std::printf("%s %s (title: %s)\n", saved && connected ? "wrote" : "FAILED", argv[1],
                qPrintable(vantor.mainFrame()->windowTitle()));
    vantor.mainFrame()->close();
    vantor.exitInstance();
    return saved && connected ? 0 : 1;
}
