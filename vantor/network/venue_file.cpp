/*
 * Reads and writes the room table as a JSON object with a rooms array. Both functions report
 * trouble as text: load through error, which must not be null, and save through its return value.
 * An empty list from load can mean no rooms or a failure, so the caller has to look at error.
 */
#include "vantor/network/venue_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace venue_file {

QList<VenueRoom> load(const QString& path, QString* error)
{
    error->clear();
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("房间表“%1”无法打开：%2").arg(path, file.errorString());
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (document.isNull() || !document.isObject()) {
        *error = QStringLiteral("房间表“%1”格式错误：%2").arg(path, parse.errorString());
        return {};
    }
    QList<VenueRoom> rooms;
    // A rooms key that is missing or not an array gives an empty list without an error. A row with
    // only a name or only a port is kept; one with neither is dropped.
    for (const QJsonValue& value : document.object().value(QStringLiteral("rooms")).toArray()) {
        const QJsonObject room = value.toObject();
        const VenueRoom r{room.value(QStringLiteral("name")).toString().trimmed(),
                          room.value(QStringLiteral("port")).toString().trimmed()};
        if (!r.name.isEmpty() || !r.port.isEmpty())
            rooms.append(r);
    }
    return rooms;
}

QString save(const QString& path, const QList<VenueRoom>& rooms)
{
    QJsonArray list;
    for (const VenueRoom& r : rooms)
        list.append(QJsonObject{{QStringLiteral("name"), r.name}, {QStringLiteral("port"), r.port}});
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("rooms"), list}}).toJson(QJsonDocument::Indented));
    // The target file is replaced only here. QSaveFile remembers a failed write, so commit also
    // reports an error from the write above.
    if (!file.commit())
        return file.errorString();
    return {};
}

}  // namespace venue_file
