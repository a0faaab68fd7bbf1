/*
 * Splits the ports in one pass so that simulators follow the others.
 */
#include "vantor/app/port_entries.h"

#include "common/simulator_ports.h"

namespace port_entries {

QList<PortEntry> fromPorts(const QStringList& ports)
{
    QList<PortEntry> entries;
    QStringList simulators;
    for (const QString& port : ports) {
        if (simulator_ports::isAnnouncedPort(port))
            simulators.append(port);
        else
            entries.append({port, port, port});
    }
    // Numbers are positions in this list, so a simulator's label can change between listings.
    int number = 0;
    for (const QString& port : simulators)
        entries.append({port, QStringLiteral("模拟控制器 %1").arg(++number), port});
    return entries;
}

}  // namespace port_entries
