/*
 * Checks that a venue's rooms and the saved network controllers come back unchanged from storage,
 * and how bad input is answered. Rooms go through a JSON file, controllers through QSettings.
 * Errors travel as text, in a return value or an out parameter, and an empty string means success.
 * So an empty room list alone does not tell a missing file from a damaged one; the error text
 * does.
 */
#include "vantor/network/network_controllers.h"
#include "vantor/network/venue_file.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(VenueFile, RoundTripIsReadableJson)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("venue.json"));
    const QList<VenueRoom> rooms = {{QString::fromUtf8("包厢 1"), QStringLiteral("/dev/ttyUSB0")},
                                    {QString::fromUtf8("大厅"), QStringLiteral("10.0.0.12:4001")}};
    ASSERT_EQ(venue_file::save(path, rooms), QString());
    QString error;
    EXPECT_EQ(venue_file::load(path, &error), rooms);
    EXPECT_TRUE(error.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Pins the form a person sees in an editor: a space after the colon, and the Chinese name as
    // plain UTF-8 and not as escapes.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QString::fromUtf8("\"name\": \"包厢 1\"")));
}

TEST(VenueFile, MissingIsEmptyDamagedIsToldAndKept)
{
    QTemporaryDir dir;
    QString error;
    // A file that does not exist yet counts as a venue without rooms, not as an error.
    EXPECT_TRUE(venue_file::load(dir.filePath(QStringLiteral("none.json")), &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
    const QString path = dir.filePath(QStringLiteral("venue.json"));
    {
        // The block closes the file, so the cut-off JSON is on disk before load() reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"rooms\": [");
    }
    EXPECT_TRUE(venue_file::load(path, &error).isEmpty());
    EXPECT_TRUE(error.contains(QString::fromUtf8("格式错误"))) << error.toStdString();
}

TEST(NetworkControllers, SettingsHistoryAndProblems)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    const QList<NetworkController> saved = {{QString::fromUtf8("包厢 8"), QStringLiteral("10.0.0.8:4001")},
                                            {QStringLiteral("B"), QStringLiteral("gw.local:2217")}};
    network_controllers::store(settings, saved);
    EXPECT_EQ(network_controllers::load(settings), saved);
    EXPECT_EQ(network_controllers::portEntries(saved),
              (QStringList{QString::fromUtf8("包厢 8 (10.0.0.8:4001)"), QStringLiteral("B (gw.local:2217)")}));

    QStringList history;
    for (int i = 0; i < 12; ++i)
        history = network_controllers::remember(history, QStringLiteral("h%1:1").arg(i));
    // h5:1 is entered a second time after twelve different addresses. It must move to the front
    // and appear once, with the list still at its full length.
    history = network_controllers::remember(history, QStringLiteral("h5:1"));
    EXPECT_EQ(history.size(), network_controllers::kHistoryLength);
    EXPECT_EQ(history.front(), QStringLiteral("h5:1"));
    EXPECT_EQ(history.count(QStringLiteral("h5:1")), 1);

    struct Case {
        NetworkController entry;
        bool ok;
    };
    const Case cases[] = {
        {{QStringLiteral("C"), QStringLiteral("10.0.0.9:4001")}, true},
        {{QString(), QStringLiteral("10.0.0.9:4001")}, false},
        {{QStringLiteral("B"), QStringLiteral("10.0.0.9:4001")}, false},   // name taken
        {{QStringLiteral("C"), QStringLiteral("10.0.0.9")}, false},        // no port
        {{QStringLiteral("C (x)"), QStringLiteral("10.0.0.9:1")}, false},  // would confuse the port box
    };
    // An empty problem text means the entry is acceptable. The name with brackets is turned down
    // because portEntries() writes entries as name (address).
    for (const Case& c : cases)
        EXPECT_EQ(network_controllers::problemWith(c.entry, saved).isEmpty(), c.ok)
            << c.entry.name.toStdString() << " " << c.entry.address.toStdString();
}

}  // namespace
