#pragma once
#include "vantor/link/stand_in_controller.h"

#include <QObject>
#include <QString>

#include <functional>

class LinkSession;
class QSettings;
class StandInSwitch;

// "模拟模式": the link goes to the simulated controller inside the program, which keeps its data
// in a room folder chosen by the user (the last one is remembered). The mode ends when the link
// is let go of ("断  开", a restart, a lost link, a scan that found nothing) or another port is
// connected.
class SimulationMode : public QObject {
    Q_OBJECT
public:
    // The name the link knows the simulated controller by (log lines, the connection scan).
    static QString portName();
    // The model box while simulating: says plainly that it is no real controller.
    static QString modelText(const QString& modelName);

    SimulationMode(LinkSession& link, StandInSwitch& standIns, QSettings& settings, StandInControllerMaker maker,
                   QObject* parent = nullptr);

    // Asks where the room is kept, starting at `start`; empty when the user cancelled.
    std::function<QString(const QString& start)> chooseFolder;
    // Tells why the room cannot be used.
    std::function<void(const QString& text)> tell;

    bool offered() const { return static_cast<bool>(maker_); }
    bool active() const { return active_; }
    QString folder() const { return folder_; }
    // The room folder the dialog starts at: the last one used.
    QString lastFolder() const;

    // The ribbon's "模拟模式".
    void start();

signals:
    void activeChanged(bool active);

private:
    void end();

    LinkSession& link_;
    StandInSwitch& standIns_;
    QSettings& settings_;
    StandInControllerMaker maker_;
    bool active_ = false;
    QString folder_;
};
