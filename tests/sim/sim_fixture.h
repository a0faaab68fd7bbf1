#pragma once
#include "pc_line.h"
#include "sim/transport/simulator.h"

#include <gtest/gtest.h>

#include <memory>

// A simulator on a pty (fast mode unless a test says otherwise) and the PC's end of it.
class SimOnPty : public ::testing::Test {
protected:
    static constexpr std::uint8_t kModel = 0xB3;
    static constexpr int kTimeoutMs = 10000;

    void startSimulator(roomsim::SimulatorOptions options = {});
    // Connection request and rate switch, leaving both sides at 57600.
    void connectAndSwitch();
    // Sends a frame and reads exactly `length` bytes of answer.
    QByteArray ask(const QByteArray& request, int length);
    QByteArray backup(int fileNo, int index);
    // The simulator reads the PC's rate when it reads the bytes, so a test that changes the
    // rate after sending at the wrong one first waits until those bytes were turned away.
    bool waitUntilIgnored(long long bytes);
    void load(int fileNo, int index, const QByteArray& data);

    std::unique_ptr<roomsim::Simulator> sim;
    PcLine line;
};
