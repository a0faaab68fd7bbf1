/*
 * Supplies repeatable file contents and small disk helpers for the transfer tests.
 */
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QString>

// Recognisable file contents: every size gives different bytes.
inline QByteArray patternBytes(int size, int seed)
{
    QByteArray bytes(size, '\0');
    // The size enters the start value, so a shorter pattern is not simply the beginning of a
    // longer one; unsigned overflow wraps.
    quint32 x = 2654435761u * quint32(seed + 1) + quint32(size);
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = char(x >> 16);
    }
    return bytes;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so check existence separately where that
    // matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Entries of a folder, hidden ones (temporary files) included.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
