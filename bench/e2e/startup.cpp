// Start-up of the program as a user starts it: from the process's start to the first paint of
// its main window, and the peak resident memory by then.
//   QT_QPA_PLATFORM=offscreen e2e_startup
#include "vantor/app/vantor_app.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

// Milliseconds since this process started (the kernel counts from the exec in clock ticks).
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();  // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// CPU time this process has used, in ms: what start-up costs without waiting for a core.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

class FirstPaint : public QObject {
public:
    double atMs = -1;
    double cpuAtMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (atMs < 0 && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window()->isVisible()) {
            atMs = msSinceProcessStart();
            cpuAtMs = cpuMs();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor"));
    // Settings and window placement go to a test location, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    CVantorApp vantor;
    if (!vantor.initInstance())
        return 1;
    QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    vantor.exitInstance();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (firstPaint.atMs < 0) {
        std::fprintf(stderr, "no paint within 10 s\n");
        return 1;
    }
    std::printf("start-up to first paint %.0f ms (CPU time %.0f ms), peak memory %.1f MB "
                "(goals: <= 300 ms, <= 80 MB)\n",
                firstPaint.atMs, firstPaint.cpuAtMs, usage.ru_maxrss / 1024.0);
    return 0;
}
