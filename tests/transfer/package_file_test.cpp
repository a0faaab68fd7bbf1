/*
 * Checks the package format from both sides: the bytes the header functions produce, and what the
 * reader and the validation accept. A small package of two sections with one file each serves as
 * the sound example. The damage cases each change one thing in it, so a refusal can be traced to a
 * single rule.
 */
#include "vantor/transfer/package_file.h"
#include "vantor/transfer/transfer_kind.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using K = TransferKind;

QByteArray figurePackage(const QByteArray& scene, const QByteArray& sound)
{
    return packageSectionHeader(sectionNameField(K::SceneFigureLoad)) + packageFileHeader(1, int(scene.size())) + scene
           + packageSectionHeader(sectionNameField(K::SoundFigureLoad)) + packageFileHeader(1, int(sound.size()))
           + sound;
}

const std::vector<PackageSection> kFigureSections = {{sectionNameField(K::SceneFigureLoad), 1},
                                                     {sectionNameField(K::SoundFigureLoad), 1}};

// Takes its argument by value because QBuffer needs a modifiable array to point at. The copy also
// keeps the caller's bytes untouched.
bool valid(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return validatePackage(buffer, kFigureSections);
}

TEST(PackageFile, HeadersHaveTheirMarksNameAndBigEndianSize)
{
    const QByteArray section = packageSectionHeader(sectionNameField(K::RecordLoad));
    ASSERT_EQ(section.size(), 50);
    EXPECT_EQ(section.left(20), QByteArray(20, char(0xBB)));
    EXPECT_EQ(section.mid(20, 10), QByteArray("RecordFile"));
    EXPECT_EQ(section.mid(30), QByteArray(20, '\0'));
    // The index field is one byte, so 0x1FF is stored as ff. The size takes three bytes, highest
    // first.
    const QByteArray file = packageFileHeader(0x1FF, 0x0A0B0C);
    ASSERT_EQ(file.size(), 24);
    EXPECT_EQ(file.left(20), QByteArray(20, char(0xAA)));
    EXPECT_EQ(file.mid(20).toHex().toStdString(), "ff0a0b0c");
}

TEST(PackageFile, ReaderWalksSectionsAndRecordsInOrder)
{
    QByteArray bytes = figurePackage("scene!", QByteArray());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PackageReader reader(buffer);
    ASSERT_TRUE(reader.readSectionHeader(sectionNameField(K::SceneFigureLoad)));
    EXPECT_EQ(reader.readFileHeader(1), 6);
    EXPECT_EQ(reader.readPayload(6), QByteArray("scene!"));
    ASSERT_TRUE(reader.readSectionHeader(sectionNameField(K::SoundFigureLoad)));
    // Zero is a valid size here, for a file that is present but empty, and doesn't mean that
    // reading failed.
    EXPECT_EQ(reader.readFileHeader(1), 0);
    EXPECT_TRUE(valid(bytes));
}

TEST(PackageFile, DamagedPackagesFailTheChecks)
{
    // Offsets used below: section header 0 to 49, file header 50 to 73 with the index at 70 and
    // the size at 71 to 73, "abc" at 74 to 76, second section from 77, 155 bytes in total. Writing
    // 0x7F to byte 73 thus claims 127 bytes where 81 are left.
    const QByteArray good = figurePackage("abc", "defg");
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    };
    const Case cases[] = {
        {"section mark", [](QByteArray b) { b[3] = 0x00; return b; }},
        {"name padded with a blank", [](QByteArray b) { b[49] = ' '; return b; }},
        {"another section first",
         [](QByteArray b) { return b.replace(20, 30, sectionNameField(K::SoundFigureLoad)); }},
        {"file mark", [](QByteArray b) { b[55] = 0x00; return b; }},
        {"index out of order", [](QByteArray b) { b[70] = 2; return b; }},
        {"size past the end", [](QByteArray b) { b[73] = 0x7F; return b; }},
        {"truncated in the last file", [](QByteArray b) { return b.left(b.size() - 1); }},
        {"truncated in a header", [](QByteArray b) { return b.left(50 + 24 + 3 + 30); }},
        {"second section missing", [](QByteArray b) { return b.left(50 + 24 + 3); }},
        {"empty", [](QByteArray) { return QByteArray(); }},
    };
    // The undamaged package has to pass first, otherwise the refusals below would prove nothing.
    EXPECT_TRUE(valid(good));
    for (const Case& c : cases)
        EXPECT_FALSE(valid(c.damage(good))) << c.name;
}

}  // namespace
