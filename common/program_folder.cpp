/*
 * Settles where the program keeps its files: path() tests the executable's folder, looks up the
 * per-user one only if that is not writable, and creates whichever choose() returns.
 */
#include "common/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace program_folder {

QString choose(const QString& executableFolder, bool executableFolderWritable, const QString& userDataFolder)
{
    // With no per-user folder to offer, the executable's folder is returned even if it is
    // read-only.
    if (executableFolderWritable || userDataFolder.isEmpty())
        return executableFolder;
    return userDataFolder;
}

QString path()
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const QFileInfo info(executableFolder);
    const bool writable = info.isDir() && info.isWritable();
    QString dataFolder;
    if (!writable)
        dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString chosen = choose(executableFolder, writable, dataFolder);
    QDir().mkpath(chosen);
    return QDir::cleanPath(chosen);
}

}  // namespace program_folder
