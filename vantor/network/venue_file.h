#pragma once
#include <QList>
#include <QString>

// The venue's rooms, kept as readable JSON beside the program's other files:
//   {"rooms": [{"name": "包厢 1", "port": "/dev/ttyUSB0"}, {"name": "包厢 2", "port": "10.0.0.12:4001"}]}
// A port is a serial port name or a serial device server's host:port.
struct VenueRoom {
    QString name;
    QString port;
    bool operator==(const VenueRoom&) const = default;
};

namespace venue_file {

inline QString fileName() { return QStringLiteral("venue.json"); }

// Missing file: no rooms and no error. Otherwise `error` tells what is wrong with the file.
QList<VenueRoom> load(const QString& path, QString* error);
// Through QSaveFile: a failed save leaves the old file. Empty on success, else the reason.
QString save(const QString& path, const QList<VenueRoom>& rooms);

}  // namespace venue_file
