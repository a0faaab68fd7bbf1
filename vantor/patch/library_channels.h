#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

// How many DMX channels the fixture of a library slot has, as its library file says. The file
// is the one in the library folder named after the slot: the file loaded into the slot, or the
// local file of that name found at connection. A slot whose file is missing or does not read
// has no known count; nothing is guessed.
namespace library_channels {

struct Known {
    int channels = 0;
    QString file;  // where the count was read
};

// Counts of the named slots among `slotNames` whose file in `folder` reads.
QMap<QString, Known> readCounts(const QString& folder, const QStringList& slotNames);

}  // namespace library_channels
