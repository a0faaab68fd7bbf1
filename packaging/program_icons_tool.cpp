// Build tool: writes the programs' icons as PNG files in the sizes desktops look for.
//   program_icons OUT_FOLDER   ->  OUT_FOLDER/<size>x<size>/apps/{vantor,tessary}.png
#include "controls/program_icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

// Returns 2 for wrong usage, 1 when a folder or file cannot be written, and 0 once both programs
// have all eight sizes.
int main(int argc, char** argv)
{
    // Must be set before the application object is built, which is when Qt picks its platform;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char* name;
        QIcon icon;
    } programs[] = {{"vantor", vantorProgramIcon()}, {"tessary", tessaryProgramIcon()}};
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %2 marks take the size, so 16 gives 16x16/apps.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(folder))
            return 1;
        for (const auto& program : programs) {
            const QString file = QStringLiteral("%1/%2.png").arg(folder, QLatin1String(program.name));
            // QIcon may hand back a smaller pixmap than asked for, since it does not enlarge;
            // scaled() makes the file match its folder's size.
            if (!program.icon.pixmap(size, size).scaled(size, size).save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
