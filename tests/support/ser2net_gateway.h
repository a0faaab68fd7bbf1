#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// ser2net in front of one serial device (a simulator's pseudo-terminal), on a loopback port
// with RFC 2217, as a serial device server in a venue would be. Stopped by the destructor.
class Ser2NetGateway {
public:
    // Empty when ser2net is not installed (tests skip then; test.sh installs it).
    static QString program();

    ~Ser2NetGateway();
    // Starts ser2net for `device` at 9600 8N1 and waits until it takes connections.
    bool start(const QString& device, QString* error);
    void stop();
    quint16 port() const { return port_; }
    // What "IP地址:" takes.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    static quint16 freeLoopbackPort();
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
};

#define SKIP_WITHOUT_SER2NET()                                                                   \
    do {                                                                                         \
        if (Ser2NetGateway::program().isEmpty())                                                 \
            GTEST_SKIP() << "ser2net is not installed (test.sh installs it: apt-get install ser2net)"; \
    } while (false)
