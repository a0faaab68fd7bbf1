#include "vantor/link/stand_in_switch.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A transport that notes what reached it.
class NotingTransport : public LinkTransport {
public:
    explicit NotingTransport(QStringList& notes, QString name) : notes_(notes), name_(std::move(name)) {}
    ~NotingTransport() override { notes_ << name_ + QStringLiteral(" gone"); }
    void open(const QString& port, quint32 rate) override { notes_ << QStringLiteral("%1 open %2 %3").arg(name_, port).arg(rate); }
    void close() override { notes_ << name_ + QStringLiteral(" close"); }
    void setBaudRate(quint32 rate) override { notes_ << QStringLiteral("%1 rate %2").arg(name_).arg(rate); }
    // Leaves no note, so a clearInput() call would not show up in the expected lists.
    void clearInput() override {}
    void finish() override { notes_ << name_ + QStringLiteral(" finish"); }
    void send(const QByteArray& frame, int, const QByteArray&) override
    {
        notes_ << QStringLiteral("%1 send %2").arg(name_, QString::fromLatin1(frame));
    }
    void setRdmMode(bool on) override { notes_ << QStringLiteral("%1 rdm %2").arg(name_).arg(on); }
    void answer(const QByteArray& burst) { emit burstReceived(burst); }

private:
    QStringList& notes_;
    QString name_;
};

class StandInSwitchTest : public ::testing::Test {
protected:
    StandInSwitchTest()
    {
        auto owned = std::make_unique<NotingTransport>(notes, QStringLiteral("port"));
        // The raw pointer is taken before the move, because ownership then passes to the switch.
        port = owned.get();
        standIns = std::make_unique<StandInSwitch>(std::move(owned));
    }

    NotingTransport* insertStandIn()
    {
        auto owned = std::make_unique<NotingTransport>(notes, QStringLiteral("sim"));
        NotingTransport* standIn = owned.get();
        standIns->insert(std::move(owned), QStringLiteral("ROOM"));
        // Drops whatever inserting noted, so a test's expected list starts with its own calls.
        notes.clear();
        return standIn;
    }

    // Declared before the switch and so destroyed after it: the transports still write their
    // "gone" notes here while the switch is torn down.
    QStringList notes;
    NotingTransport* port = nullptr;
    std::unique_ptr<StandInSwitch> standIns;
};

TEST_F(StandInSwitchTest, WhileInPlaceTheStandInTakesEverythingAndOnlyItSpeaks)
{
    NotingTransport* standIn = insertStandIn();
    QSignalSpy bursts(standIns.get(), &LinkTransport::burstReceived);
    standIns->open(QStringLiteral("ROOM"), 9600);
    standIns->setBaudRate(57600);
    standIns->send("F1", 0);
    standIns->setRdmMode(true);
    EXPECT_EQ(notes, (QStringList{"sim open ROOM 9600", "sim rate 57600", "sim send F1", "port rdm 1", "sim rdm 1"}));

    port->answer("from the port");
    standIn->answer("from the room");
    ASSERT_EQ(bursts.count(), 1);
    EXPECT_EQ(bursts.first().first().toByteArray(), QByteArray("from the room"));
}

TEST_F(StandInSwitchTest, OpeningAnotherPortLetsTheStandInGoClosedFirst)
{
    insertStandIn();
    QSignalSpy left(standIns.get(), &StandInSwitch::standInLeft);
    standIns->open(QStringLiteral("/dev/ttyUSB0"), 9600);
    EXPECT_EQ(notes, (QStringList{"sim close", "port open /dev/ttyUSB0 9600"}));
    EXPECT_EQ(left.count(), 1);
    EXPECT_FALSE(standIns->hasStandIn());
    // Deleted from the event loop, never inside one of its own signals.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No event loop runs in the test, so the deferred deletion had to be delivered by hand before
    // this note could appear.
    EXPECT_EQ(notes.last(), QStringLiteral("sim gone"));
    standIns->send("F2", 0);
    EXPECT_EQ(notes.last(), QStringLiteral("port send F2"));
}

TEST_F(StandInSwitchTest, RemovedInsideItsOwnAnswerTheStandInOutlivesTheSignal)
{
    NotingTransport* standIn = insertStandIn();
    QObject::connect(standIns.get(), &LinkTransport::burstReceived, [this](const QByteArray&) { standIns->remove(); });
    standIn->answer("restart notice");
    EXPECT_EQ(notes, (QStringList{"sim close"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(notes, (QStringList{"sim close", "sim gone"}));
}

}  // namespace
