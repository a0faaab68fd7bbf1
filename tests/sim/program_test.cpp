// The roomsim program: prints its terminal, announces it for vantor, withdraws on SIGTERM.
#include "pc_line.h"

#include "common/simulator_ports.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Gives the test a runtime folder of its own, so simulators already running for this user don't
// show up in the port list. Child processes inherit the variable, so the object must exist before
// the program starts. The destructor restores the old value before the folder itself is removed.
class RuntimeFolder {
public:
    RuntimeFolder() : old_(qgetenv("XDG_RUNTIME_DIR")) { qputenv("XDG_RUNTIME_DIR", folder_.path().toLocal8Bit()); }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", old_); }

private:
    QTemporaryDir folder_;
    QByteArray old_;
};

}  // namespace

TEST(RoomsimProgram, AnnouncesItsTerminalAndWithdrawsItOnSigterm)
{
    RuntimeFolder runtime;
    QProcess program;
    program.start(QStringLiteral(ROOMSIM_PROGRAM), {QStringLiteral("--fast"), QStringLiteral("--model"), QStringLiteral("0xB9")});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForReadyRead(10000));
    // The first line of output is the terminal's path, so nothing else may be printed ahead of it.
    const QString terminal = QString::fromLocal8Bit(program.readLine()).trimmed();
    ASSERT_TRUE(terminal.startsWith(QLatin1String("/dev/")));

    QStringList ports;
    // The announcement may come later than the printed line, so it is polled for up to 100 rounds
    // of 50 ms. waitForFinished acts as the pause and returns early if the program ends.
    for (int i = 0; i < 100 && ports.isEmpty(); ++i) {
        ports = simulator_ports::runningPorts();
        if (ports.isEmpty())
            program.waitForFinished(50);
    }
    // Exactly one port is expected, which holds only because the runtime folder is private to this
    // test.
    ASSERT_EQ(ports.size(), 1);

    PcLine line;
    // The announced port is opened instead of the printed one, which shows that a program finding
    // it this way reaches the simulator. The B9 in the answer comes from the --model option.
    ASSERT_TRUE(line.open(ports.first(), 9600));
    line.send(pc::connectionRequest());
    EXPECT_EQ(line.readCount(10).left(4), QByteArray::fromHex("FD0AC9B9"));

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    // A process killed by the signal would count as a crash exit. A normal exit with code 0 means
    // the program caught SIGTERM and ended by itself, with time to withdraw its announcement.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(simulator_ports::runningPorts().isEmpty());
}

// The help text is searched for each option name, so a renamed or removed option fails with its
// name in the message.
TEST(RoomsimProgram, HelpNamesEveryOptionAndBadOptionsAreRefused)
{
    QProcess help;
    help.start(QStringLiteral(ROOMSIM_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(10000));
    const QString text = QString::fromLocal8Bit(help.readAllStandardOutput());
    for (const char* option : {"--baud", "--model", "--fast", "--state-dir", "--guard", "--drop", "--corrupt",
                               "--delay", "--seed", "--silent", "--idle-reset", "--no-announce", "--link",
                               "--interactive", "--verbose", "--reply-checksum", "--no-keepalive", "--split-gap",
                               "--echo-writes", "--record-pace", "--record-fail"})
        EXPECT_TRUE(text.contains(QLatin1String(option))) << option;

    // Each pair is a known option with a value it must reject, such as 57600 as a starting rate or
    // 0 for the answer to drop. The program has to end with code 2 by itself; an accepted value
    // would leave it running and fail the wait instead.
    for (const QStringList& bad : {QStringList{QStringLiteral("--baud"), QStringLiteral("57600")},
                                   QStringList{QStringLiteral("--model"), QStringLiteral("0xC0")},
                                   QStringList{QStringLiteral("--drop"), QStringLiteral("0")},
                                   QStringList{QStringLiteral("--reply-checksum"), QStringLiteral("crc")},
                                   QStringList{QStringLiteral("--split-gap"), QStringLiteral("-5")},
                                   QStringList{QStringLiteral("--echo-writes"), QStringLiteral("yes")},
                                   QStringList{QStringLiteral("--record-pace"), QStringLiteral("5")},
                                   QStringList{QStringLiteral("--record-pace"), QStringLiteral("100:0")}}) {
        QProcess refused;
        refused.start(QStringLiteral(ROOMSIM_PROGRAM), bad);
        ASSERT_TRUE(refused.waitForFinished(10000));
        EXPECT_EQ(refused.exitCode(), 2) << bad.join(QLatin1Char(' ')).toStdString();
    }
}

// The options reach the controller: every answer arrives in two parts with the gap between
// them, and a stored write is echoed.
TEST(RoomsimProgram, SplitGapAndEchoWritesReachTheLine)
{
    RuntimeFolder runtime;
    QProcess program;
    // The terminal path is taken from the output, so the announcement isn't needed here.
    program.start(QStringLiteral(ROOMSIM_PROGRAM), {QStringLiteral("--fast"), QStringLiteral("--no-announce"),
                                                    QStringLiteral("--split-gap"), QStringLiteral("400"),
                                                    QStringLiteral("--echo-writes"), QStringLiteral("on")});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForReadyRead(10000));
    const QString terminal = QString::fromLocal8Bit(program.readLine()).trimmed();
    PcLine line;
    ASSERT_TRUE(line.open(terminal, 9600));

    line.send(pc::connectionRequest());
    // The gap is 400 ms and this reading lasts 200 ms, so it should catch the first part alone: at
    // least 1 byte but fewer than the full 10. A much longer reading would take in both parts and
    // prove nothing.
    const QByteArray before = line.readFor(200);
    EXPECT_GE(before.size(), 1);
    EXPECT_LT(before.size(), 10);
    // Asks just for the bytes still missing, then joins both parts to check the answer as a whole.
    const QByteArray reply = before + line.readCount(10 - int(before.size()));
    EXPECT_EQ(reply.left(4), QByteArray::fromHex("FD0AC9B3"));

    // A scene record written is echoed (in two parts too).
    QByteArray write(94, '\0');
    write.replace(0, 5, QByteArray::fromHex("FA5F32B305"));
    line.send(pc::withChecksum(write));
    // The default limit of 10 seconds easily covers the 400 ms gap inside the echo.
    const QByteArray echo = line.readCount(95);
    EXPECT_EQ(echo.left(5), QByteArray::fromHex("FD5F32B305"));

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
}
