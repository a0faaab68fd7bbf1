#pragma once
#include <QString>
#include <QStringList>

// A running simulated controller announces its pseudo-terminal by a symbolic link in a per-user
// runtime folder, named "roomsim-<pid>" and pointing at the terminal's device path; vantor lists
// these after the machine's own serial ports. Links of simulators that have died are ignored and
// cleaned up.
namespace simulator_ports {

// $XDG_RUNTIME_DIR/roomsim when that folder variable is set, otherwise /tmp/roomsim-<uid>.
QString announceFolder();

// Creates the folder (mode 0700) and the link; returns the link's path, or an empty text when
// the announcement failed.
QString announce(const QString& terminalPath);
void withdraw(const QString& linkPath);

// Full paths of the links of the simulators that are running, sorted by name.
QStringList runningPorts();

// Whether `port` is named like such a link ("roomsim-<pid>"), wherever it lies.
bool isAnnouncedPort(const QString& port);

}  // namespace simulator_ports
