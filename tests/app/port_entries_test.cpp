/*
 * Checks how a list of port names turns into the entries offered for choice. Each row of a table
 * gives the names and the exact entries expected, in order: machine ports come first under their
 * own names, then simulators under numbered labels. The whole lists are compared, so a wrong order
 * fails just as a wrong label does.
 */
#include "vantor/app/port_entries.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

struct EntriesCase {
    const char* name;
    QStringList ports;
    QList<PortEntry> expected;
};

// Both paths end in "roomsim-" and a number, and are expected as simulators; "roomsim-serial" in
// the last case stays a machine port.
const QString kSimA = QStringLiteral("/run/user/1000/roomsim/roomsim-4211");
const QString kSimB = QStringLiteral("/tmp/roomsim-1000/roomsim-977");

class PortEntries : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(PortEntries, MachinePortsFirstThenNumberedSimulators)
{
    EXPECT_EQ(port_entries::fromPorts(GetParam().ports), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortEntries,
    ::testing::Values(
        EntriesCase{"none", {}, {}},
        EntriesCase{"machine only",
                    {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")},
                    {{QStringLiteral("ttyS0"), QStringLiteral("ttyS0"), QStringLiteral("ttyS0")},
                     {QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB0")}}},
        // Two simulators in one folder would look alike once cut to the box's width.
        EntriesCase{"simulators listed before a machine port",
                    {kSimA, kSimB, QStringLiteral("ttyACM0")},
                    {{QStringLiteral("ttyACM0"), QStringLiteral("ttyACM0"), QStringLiteral("ttyACM0")},
                     {kSimA, QStringLiteral("模拟控制器 1"), kSimA},
                     {kSimB, QStringLiteral("模拟控制器 2"), kSimB}}},
        // A path that only contains the word elsewhere is a machine port.
        EntriesCase{"name decides, not folder",
                    {QStringLiteral("/dev/roomsim-serial")},
                    {{QStringLiteral("/dev/roomsim-serial"), QStringLiteral("/dev/roomsim-serial"),
                      QStringLiteral("/dev/roomsim-serial")}}}),
    [](const ::testing::TestParamInfo<EntriesCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, so "machine
        // only" becomes "machine_only".
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

}  // namespace
