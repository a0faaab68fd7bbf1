// roomsim's controller inside the program (模拟模式): the line rule and the room folder.
#include "sim/stand_in/in_process_controller.h"
#include "vantor/link/system_frames.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Overwrites the last byte with the sum of those before it, so the frame must already have its
// full length, including a place for the checksum. It needs at least one byte.
QByteArray sealed(QByteArray frame)
{
    int sum = 0;
    for (int i = 0; i + 1 < frame.size(); ++i)
        sum += std::uint8_t(frame[i]);
    frame[frame.size() - 1] = char(sum & 0xFF);
    return frame;
}

// Lamp 7 written with DMX address 42.
QByteArray lampSevenWrite()
{
    // Byte 1 repeats the total length of 32. The lamp number sits in byte 6 and the address 42 in
    // byte 9, the two ends of the slice compared after the room is reopened.
    QByteArray frame(32, '\0');
    frame[0] = char(0xFA);
    frame[1] = 32;
    frame[2] = 0x60;
    frame[3] = char(0xB3);
    frame[4] = 1;
    frame[5] = 1;
    frame[6] = 7;
    frame[7] = 1;
    frame[9] = 42;
    frame[10] = 6;
    frame[11] = 2;
    frame[12] = 'L';
    frame[13] = '7';
    frame[28] = 1;
    return sealed(frame);
}

// Gives back null when the folder can't be used, with the reason in error if the caller passed
// one. The tests must check the pointer before they use it.
std::unique_ptr<roomsim::InProcessController> inRoom(const QString& folder, QString* error = nullptr)
{
    roomsim::ControllerSettings settings;
    settings.guard = controller_protocol::kDefaultGuardValue;
    return roomsim::InProcessController::inRoom(folder, settings, error);
}

// The spy is made before the send so that no burst is missed, and it lives only for this call, so
// earlier answers aren't counted again. Without processEvents the list would stay empty, because
// bursts are delivered from the event loop.
QList<QByteArray> answersTo(roomsim::InProcessController& controller, const QByteArray& frame)
{
    QSignalSpy bursts(&controller, &LinkTransport::burstReceived);
    controller.send(frame, 0);
    QCoreApplication::processEvents();
    QList<QByteArray> answers;
    for (const QList<QVariant>& burst : bursts)
        answers << burst.first().toByteArray();
    return answers;
}

TEST(InProcessController, UnderstandsThePcOnlyAtItsOwnRate)
{
    QTemporaryDir room;
    auto controller = inRoom(room.path());
    ASSERT_TRUE(controller);
    // One controller is reopened for each rate. The two wrong rates come first, so the answer at
    // 9600 also shows that unreadable requests did no lasting harm.
    const struct {
        quint32 pcRate;
        bool answered;
    } cases[] = {{4800, false}, {57600, false}, {9600, true}};
    for (const auto& c : cases) {
        controller->open(QStringLiteral("room"), c.pcRate);
        const QList<QByteArray> answers = answersTo(*controller, system_frames::connectionRequest());
        EXPECT_EQ(!answers.isEmpty(), c.answered) << c.pcRate;
        if (!answers.isEmpty()) {
            // The settings leave the model code alone, so byte 3 holds the default, 0xB3.
            EXPECT_EQ(std::uint8_t(answers.first().at(3)), 0xB3);
        }
        controller->close();
    }
}

// Both signals must still be at zero right after the calls, and one pass of the event loop then
// delivers them. A caller can thus finish its own send before its handler for the answer runs.
TEST(InProcessController, AnswersComeLaterNeverFromInsideTheSend)
{
    QTemporaryDir room;
    auto controller = inRoom(room.path());
    ASSERT_TRUE(controller);
    QSignalSpy opened(controller.get(), &LinkTransport::openResult);
    QSignalSpy bursts(controller.get(), &LinkTransport::burstReceived);
    controller->open(QStringLiteral("room"), 9600);
    controller->send(system_frames::connectionRequest(), 0);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(bursts.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(bursts.count(), 1);
}

TEST(InProcessController, WhatWasWrittenIsThereInTheSameRoomNextTime)
{
    QTemporaryDir room;
    {
        // The inner block destroys the first controller before the second opens the same folder,
        // so the lamp can only come from what was stored there. The test doesn't run the event
        // loop between the send and the close, so the write must not depend on that.
        auto controller = inRoom(room.path());
        ASSERT_TRUE(controller);
        controller->open(QStringLiteral("room"), 9600);
        controller->send(lampSevenWrite(), 0);
        controller->close();
    }
    auto again = inRoom(room.path());
    ASSERT_TRUE(again);
    const QByteArray lamp = again->controller().state().record(QStringLiteral("lamp/7"));
    ASSERT_FALSE(lamp.isEmpty());
    // Compares bytes 6 to 9, from the lamp number 7 to the address 42.
    EXPECT_EQ(lamp.mid(6, 4), lampSevenWrite().mid(6, 4));

    // A second, empty folder must not know the lamp, which shows that the records belong to the
    // room and not to the process.
    QTemporaryDir other;
    auto elsewhere = inRoom(other.path());
    ASSERT_TRUE(elsewhere);
    EXPECT_TRUE(elsewhere->controller().state().record(QStringLiteral("lamp/7")).isEmpty());
}

TEST(InProcessController, ARoomThatCannotBeReadOrWrittenIsRefusedWithTheReason)
{
    QTemporaryDir room;
    // The state file exists but its content is no controller state, so the room must be refused
    // and not opened as if it were empty.
    QFile bad(room.filePath(QStringLiteral("controller-state.bin")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a controller");
    bad.close();
    QString error;
    EXPECT_FALSE(inRoom(room.path(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("房间文件夹中的控制器数据无法读取"))) << error.toStdString();

    QTemporaryDir parent;
    // The room path lies beneath an ordinary file, so no folder can be made there, even for a user
    // whom permission bits wouldn't stop.
    QFile file(parent.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Cleared so that the second check can't see text left over from the first refusal.
    error.clear();
    EXPECT_FALSE(inRoom(parent.filePath(QStringLiteral("a-file/room")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("房间文件夹无法写入"))) << error.toStdString();
}

}  // namespace
