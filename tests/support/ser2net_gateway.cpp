/*
 * Runs ser2net as a child process that offers a serial device on a loopback TCP port. `start()`
 * picks a free port, writes a configuration into the temporary folder, launches the program and
 * probes the port until a connection is accepted. A failed attempt is cleaned up and tried again
 * on another port. `stop()` ends the process and may be called when none is running.
 */
#include "ser2net_gateway.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

QString Ser2NetGateway::program()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
    // The search path of an ordinary user often lacks the sbin folders, so they are searched
    // separately.
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("ser2net"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

Ser2NetGateway::~Ser2NetGateway()
{
    stop();
}

quint16 Ser2NetGateway::freeLoopbackPort()
{
    // Port 0 lets the system choose. The probe closes on return, so another process can take the
    // port before ser2net does; the repeated attempts in `start()` cover that.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool Ser2NetGateway::start(const QString& device, QString* error)
{
    const QString exe = program();
    if (exe.isEmpty() || !dir_.isValid()) {
        *error = QStringLiteral("ser2net missing or no temporary folder");
        return false;
    }
    // Only a ser2net that does not come to listen leads to another attempt; a file that cannot be
    // written or a program that cannot be started ends the call at once.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = freeLoopbackPort();
        const QString config = dir_.filePath(QStringLiteral("ser2net.yaml"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = file.errorString();
            return false;
        }
        file.write(QStringLiteral("connection: &room\n"
                                  "  accepter: telnet(rfc2217),tcp,127.0.0.1,%1\n"
                                  "  connector: serialdev,%2,9600n81,local\n"
                                  "  options:\n"
                                  "    kickolduser: true\n")
                       .arg(port_)
                       .arg(device)
                       .toUtf8());
        file.close();
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->start(exe, {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-P"),
                              dir_.filePath(QStringLiteral("ser2net.pid")), QStringLiteral("-c"), config});
        if (!process_->waitForStarted(5000)) {
            *error = process_->errorString();
            return false;
        }
        // Listening once a connection is taken; the probe sends nothing, so the device hears nothing.
        const QDeadlineTimer deadline(5000);
        // Watching the state as well ends the wait early when ser2net exits, for instance because
        // its port was taken, instead of using the full 5 seconds.
        while (!deadline.hasExpired() && process_->state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), port_);
            if (probe.waitForConnected(200)) {
                probe.abort();
                // ser2net lets go of the device a moment after the probe leaves.
                QThread::msleep(100);
                return true;
            }
            QThread::msleep(20);
        }
        *error = QString::fromLocal8Bit(process_->readAll());
        // The output has to be read before this, since `stop()` destroys the process object.
        stop();
    }
    return false;
}

void Ser2NetGateway::stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        // A polite end first; after 3 seconds without one the process is killed, so that it does
        // not keep the device and the port.
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(3000);
        }
    }
    process_.reset();
}
