/*
 * Makes fixture-library files for tests: one helper turns a definition with a given channel count
 * into bytes, the other stores any bytes, valid or broken, as a .dat file.
 */
#pragma once
#include "tessary/fixture/fixture_library_writer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// A fixture-library file of `channels` channels, as the generator saves it.
inline QByteArray libraryFileBytes(int channels)
{
    FixtureDefinition fixture;
    fixture.channelCount = channels;
    fixture.typeText = "Test-V1.00";
    QByteArray bytes;
    FixtureLibraryWriter::write(fixture, bytes);
    return bytes;
}

inline void writeLibraryFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    // Creates missing parent folders too, and does no harm when the folder exists.
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name + QStringLiteral(".dat")));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}
