#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What the port box shows for each port. A simulator's port is a long path whose distinguishing
// part falls outside the box, so simulators get a short numbered label and their path as tool
// tip; the machine's own ports show their names. The link is always given `port`.
struct PortEntry {
    QString port;
    QString label;
    QString toolTip;
    bool operator==(const PortEntry&) const = default;
};

namespace port_entries {

// The machine's ports first, in the order given, then the simulators' ("模拟控制器 1", ...).
QList<PortEntry> fromPorts(const QStringList& ports);

}  // namespace port_entries
