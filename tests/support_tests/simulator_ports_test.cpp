/*
 * Checks that an announced simulator is listed until it is withdrawn, and that listing clears away
 * links of dead processes.
 */
#include "common/simulator_ports.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SimulatorPorts, AnnouncedLinkIsListedUntilWithdrawnAndStaleLinksAreDropped)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // Pointing the runtime folder at a temporary one keeps simulators running on this machine out
    // of the expected lists.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    QFile terminal(runtime.filePath("fake-pty"));
    ASSERT_TRUE(terminal.open(QIODevice::WriteOnly));
    terminal.close();

    const QString link = simulator_ports::announce(terminal.fileName());
    ASSERT_FALSE(link.isEmpty());
    EXPECT_EQ(simulator_ports::runningPorts(), QStringList{link});

    // A link left behind by a process that no longer exists.
    const QString stale = simulator_ports::announceFolder() + "/roomsim-2147483646";
    ASSERT_TRUE(QFile::link(terminal.fileName(), stale));
    EXPECT_EQ(simulator_ports::runningPorts(), QStringList{link});
    // Listing itself deletes the stale link, even though the terminal it points to still exists.
    EXPECT_FALSE(QFile::exists(stale));

    simulator_ports::withdraw(link);
    EXPECT_TRUE(simulator_ports::runningPorts().isEmpty());
    qunsetenv("XDG_RUNTIME_DIR");
}
