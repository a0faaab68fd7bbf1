/*
 * Checks the advice given after a failed connection and the list of attempts it is built from. The
 * first test formats a fixed list; the second runs a whole scan on a fake clock against a port
 * that never answers, then compares the opens the procedure recorded. A later connect has to begin
 * a new list.
 */
#include "fake_scheduler.h"

#include "vantor/link/connect_failure_text.h"
#include "vantor/link/connection_procedure.h"

#include <gtest/gtest.h>

namespace {

// A port on which nothing answers.
class SilentPort : public ConnectionPort {
public:
    void open(const QString&, quint32) override { open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void send(const QByteArray&, int) override {}
    void clearInput() override {}

private:
    bool open_ = false;
};

}  // namespace

TEST(ConnectFailureText, NamesEachPortWithTheRatesTriedThenWhatToCheck)
{
    using A = ConnectionProcedure::Attempt;
    // 9600 comes twice for ttyUSB0 but is named once, at its first place: 9600, 4800, 57600.
    const std::vector<A> attempts = {{"ttyUSB0", 9600}, {"ttyUSB0", 4800}, {"ttyUSB0", 9600},
                                     {"ttyUSB0", 57600}, {"ttyS0", 4800}, {"ttyS0", 9600}, {"ttyS0", 57600}};
    EXPECT_EQ(connect_failure_text::advice(attempts),
              QStringLiteral("已尝试的串口（波特率）：ttyUSB0（9600、4800、57600），ttyS0（4800、9600、57600）。\n"
                             "请检查：控制器是否已通电，串口线是否接好，选择的串口是否正确。\n"
                             "如果上次使用时程序异常退出或电脑突然断电，请重启控制器后再连接。"));
    // Nothing was opened (no port chosen): only what to check.
    EXPECT_FALSE(connect_failure_text::advice({}).contains(QStringLiteral("已尝试")));
}

// What the message names is what the scan did.
TEST(ConnectFailureText, AttemptsAreTheOpensOfTheLastScan)
{
    FakeScheduler scheduler;
    SilentPort port;
    ConnectionProcedure procedure(scheduler, port);
    procedure.addPorts({"A", "B"});
    procedure.connectTo("B", {"A", "B"});
    // SilentPort reports no results itself, so the test does it once; the scan makes its later
    // opens without further reports.
    procedure.onOpenResult(true);
    scheduler.advance(10000);
    ASSERT_EQ(procedure.state(), ConnectionProcedure::State::Idle);
    const std::vector<ConnectionProcedure::Attempt> expected = {{"B", 9600}, {"B", 4800}, {"B", 9600}, {"B", 57600},
                                                                {"A", 9600}, {"A", 4800}, {"A", 57600}};
    EXPECT_EQ(procedure.attempts(), expected);
    // The new list already holds this open, before any result is reported.
    procedure.connectTo("A", {"A", "B"});
    ASSERT_EQ(procedure.attempts().size(), 1u);
    EXPECT_EQ(procedure.attempts()[0].port, QStringLiteral("A"));
}
