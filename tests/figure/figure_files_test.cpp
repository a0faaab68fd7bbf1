/*
 * Checks how a figure's files are named and written and under which number a figure is saved. The
 * path, name and text functions are compared with literal results, while folder making and writing
 * run in temporary folders. The number choice gets its names from a small map-backed table, so
 * cases such as a full table or names not read yet need no model or dialog.
 */
#include "vantor/figure/figure_files.h"
#include "vantor/figure/figure_numbers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(FigureFiles, SampleFileSitsBesideThePointFile)
{
    const std::pair<QString, QString> cases[] = {
        {"/p/颜色图形/wave.dat", "/p/颜色图形/wave_Temp.dat"},
        {"/p/颜色图形/wave.DAT", "/p/颜色图形/wave_Temp.dat"},
        // No ".dat": nothing is cut, least of all the folder.
        {"/p/颜色图形/ab", "/p/颜色图形/ab_Temp.dat"},
        {"/p/颜色图形/wave.txt", "/p/颜色图形/wave.txt_Temp.dat"},
    };
    for (const auto& [point, sample] : cases)
        EXPECT_EQ(figure_files::samplePath(point), sample) << point.toStdString();
}

TEST(FigureFiles, NameIsTheFileTitleCutTo16Bytes)
{
    // The extension goes first, then the title is cut to 16 bytes: 21 letters become 16. Fifteen
    // letters and a two-byte character would need 17, so that character is dropped whole and 15
    // bytes remain.
    const std::pair<QString, QString> cases[] = {
        {"/p/wave.dat", "wave"},
        {"/p/wave", "wave"},
        {"/p/abcdefghijklmnopqrstu.dat", "abcdefghijklmnop"},
        {"/p/abcdefghijklmno中.dat", "abcdefghijklmno"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(figure_files::figureName(path), name) << path.toStdString();
}

TEST(FigureFiles, PointAndSampleTexts)
{
    const QByteArray points = figure_files::pointFileText(figure_geometry::defaultPoints());
    EXPECT_EQ(points.count("\r\n"), 24);
    EXPECT_TRUE(points.startsWith("240\r\n120\r\n200\r\n100\r\n"));
    // The last line, too, ends with a line break, which is why 12 points give 24 of them.
    EXPECT_TRUE(points.endsWith("180\r\n180\r\n"));

    const QByteArray samples =
        figure_files::sampleFileText(figure_geometry::samples(figure_geometry::defaultPoints(), 10));
    EXPECT_EQ(samples.count("\r\n"), 40);
    EXPECT_TRUE(samples.startsWith("240, 120\r\n228, 114\r\n"));
}

TEST(FigureFiles, FolderIsMadeInTheProgramFolder)
{
    QTemporaryDir program;
    const QString motion = figure_files::folderPath(FigureTable::Motion, program.path());
    EXPECT_EQ(motion, program.path() + "/动作图形");
    // Asking for the path also makes the folder; nothing else in this test creates it.
    EXPECT_TRUE(QFileInfo(motion).isDir());
    EXPECT_TRUE(figure_files::folderPath(FigureTable::Colour, program.path()).endsWith("/颜色图形"));
}

TEST(FigureFiles, WriteFailsWithTheSystemText)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("a.dat");
    // An empty optional means success, so a result that tests true is the error text.
    EXPECT_EQ(figure_files::writeFile(good, "1\r\n"), std::nullopt);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Opened without text mode, so the line ends are compared as the bytes on disk.
    EXPECT_EQ(file.readAll(), QByteArray("1\r\n"));
    // The folder "missing" does not exist and writeFile does not make it, so opening the file
    // fails.
    const auto error = figure_files::writeFile(dir.filePath("missing/a.dat"), "1\r\n");
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
}

// Holds the names a test wants the chooser to see. A number without an entry gives an empty name,
// which counts as free up to knownUpTo and as not yet read above it.
struct Names {
    std::map<int, QString> names;
    int knownUpTo = 120;
    // Both functions capture this, so the Names object has to outlive the table made from it.
    figure_numbers::NameTable table() const
    {
        return {[this](int n) { return names.count(n) ? names.at(n) : QString(); },
                [this](int n) { return n <= knownUpTo; }};
    }
};

TEST(FigureNumbers, WhereAFigureIsSaved)
{
    using figure_numbers::Choice;
    using K = Choice::Kind;
    Names none;
    Names taken;
    taken.names = {{51, "a"}, {52, "b"}, {61, "c"}, {62, "d"}};
    Names allRead;
    allRead.knownUpTo = 255;
    // One loop fills both tables: 51 is the first user number for motion and 61 the first for
    // gradients.
    for (int n = 51; n <= 255; ++n)
        allRead.names[n] = "x";
    Names beyond;
    for (int n = 51; n <= 120; ++n)
        beyond.names[n] = "x";

    // Keeps a reference to the names, so the Names objects above must live as long as the cases.
    struct Case { const char* what; FigureTable table; int opened; const Names& names; Choice choice; };
    // Motion figures are searched from 51 to 254, gradients from 61 to 255. With 61 and 62 taken,
    // gradient 30 goes to 63, while gradient 5 stays at 5. Where every number is named, the last
    // one is used again.
    const Case cases[] = {
        {"gradient 30 is built in", FigureTable::Colour, 30, none, {K::Number, 61}},
        {"first empty gradient", FigureTable::Colour, 30, taken, {K::Number, 63}},
        {"system gradient keeps its number", FigureTable::Colour, 5, taken, {K::Number, 5}},
        {"user gradient keeps its number", FigureTable::Colour, 200, taken, {K::Number, 200}},
        {"gradient 255 keeps its number", FigureTable::Colour, 255, taken, {K::Number, 255}},
        {"motion default", FigureTable::Motion, 0, taken, {K::Number, 53}},
        {"built-in motion", FigureTable::Motion, 50, none, {K::Number, 51}},
        {"user motion keeps its number", FigureTable::Motion, 51, taken, {K::Number, 51}},
        {"custom points are no figure", FigureTable::Motion, 255, none, {K::Number, 51}},
        {"names not read yet are read first", FigureTable::Motion, 3, beyond, {K::ReadFirst, 121}},
        {"all named: the last motion figure", FigureTable::Motion, 3, allRead, {K::Number, 254}},
        {"all named: the last gradient", FigureTable::Colour, 30, allRead, {K::Number, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(figure_numbers::choose(c.table, c.opened, c.names.table()), c.choice) << c.what;
}

}  // namespace
