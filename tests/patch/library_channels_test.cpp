// Channel counts of the named slotNames come from their library files, or are not known.
#include "vantor/patch/library_channels.h"

#include "library_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LibraryChannels, CountsComeFromReadableFilesNamedAfterTheSlot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("标准灯具库文件"));
    writeLibraryFile(folder, QStringLiteral("Beam"), libraryFileBytes(16));
    writeLibraryFile(folder, QStringLiteral("摇头灯"), libraryFileBytes(9));
    // This file exists under the right name but its content is no complete library, so the slot
    // must count as not known.
    writeLibraryFile(folder, QStringLiteral("Broken"), "Kelvo_Light<1>,nothing else");
    // Saved with a capital letter while the slot below asks for "upper": a name that differs in
    // case must not find the file, even where the file system would.
    writeLibraryFile(folder, QStringLiteral("Upper"), libraryFileBytes(4));

    const QStringList slotNames = {QStringLiteral("Beam"), QString(), QStringLiteral("摇头灯"), QStringLiteral("Broken"),
                               QStringLiteral("Missing"), QStringLiteral("upper"), QStringLiteral("../Beam")};
    const QMap<QString, library_channels::Known> counts = library_channels::readCounts(folder, slotNames);

    struct Case {
        QString name;
        // A 0 means the name must be missing from the map, not that it is stored with zero
        // channels.
        int channels;  // 0: not known
    };
    const Case cases[] = {
        {QStringLiteral("Beam"), 16},   {QStringLiteral("摇头灯"), 9}, {QStringLiteral("Broken"), 0},
        {QStringLiteral("Missing"), 0}, {QStringLiteral("../Beam"), 0}, {QStringLiteral("upper"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(counts.contains(c.name), c.channels > 0) << c.name.toStdString();
        if (c.channels > 0) {
            EXPECT_EQ(counts.value(c.name).channels, c.channels) << c.name.toStdString();
            // The entry also carries the full path of the file the count was read from.
            EXPECT_EQ(counts.value(c.name).file, QDir(folder).filePath(c.name + QStringLiteral(".dat")));
        }
    }
    // Without a folder, Beam has no count, although the same names are asked for.
    EXPECT_FALSE(library_channels::readCounts(QString(), slotNames).contains(QStringLiteral("Beam")));
}
