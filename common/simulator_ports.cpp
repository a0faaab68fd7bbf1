/*
 * Keeps a per-user folder of symbolic links through which simulators are found. announce() adds a
 * link named after the calling process, and withdraw() removes it. runningPorts() lists the links
 * and deletes those whose process or terminal has gone, so a simulator that never withdrew leaves
 * nothing lasting.
 */
#include "common/simulator_ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace simulator_ports {

namespace {

const char kLinkPrefix[] = "roomsim-";

bool processAlive(qint64 pid)
{
    // Zero and negative values would make kill() address process groups instead of one process.
    if (pid <= 0)
        return false;
    // Signal 0 only tests for existence; EPERM means the process exists but belongs to another
    // user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

QString announceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/roomsim");
    return QStringLiteral("/tmp/roomsim-%1").arg(::getuid());
}

QString announce(const QString& terminalPath)
{
    const QString folder = announceFolder();
    const QByteArray folderBytes = QFile::encodeName(folder);
    if (::mkdir(folderBytes.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // Refuse a folder that another user planted for us.
    struct stat info {};
    // lstat() looks at the entry itself, so a symbolic link to a directory is refused as well.
    if (::lstat(folderBytes.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    const QString link = folder + QLatin1Char('/') + QLatin1String(kLinkPrefix) + QString::number(::getpid());
    // A link left by an earlier process with the same pid would make QFile::link() fail.
    QFile::remove(link);
    if (!QFile::link(terminalPath, link))
        return {};
    return link;
}

void withdraw(const QString& linkPath)
{
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
}

QStringList runningPorts()
{
    QStringList ports;
    QDir folder(announceFolder());
    if (!folder.exists())
        return ports;
    // QDir::System is needed to list links whose target no longer exists.
    const QStringList names = folder.entryList({QLatin1String(kLinkPrefix) + QLatin1Char('*')},
                                               QDir::System | QDir::Files | QDir::NoDotAndDotDot,
                                               QDir::Name);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        bool ok = false;
        // sizeof counts the closing NUL, so 8 characters are skipped: "roomsim-4711" gives 4711.
        const qint64 pid = name.mid(int(sizeof(kLinkPrefix)) - 1).toLongLong(&ok);
        if (!ok || !processAlive(pid) || !QFileInfo(path).exists()) {
            QFile::remove(path);  // stale: its simulator has gone
            continue;
        }
        ports.append(path);
    }
    return ports;
}

bool isAnnouncedPort(const QString& port)
{
    const QString name = QFileInfo(port).fileName();
    bool numbered = false;
    name.mid(int(sizeof(kLinkPrefix)) - 1).toLongLong(&numbered);
    return numbered && name.startsWith(QLatin1String(kLinkPrefix));
}

}  // namespace simulator_ports
