// The library manager's rules: which files are listed and what "<<" does.
#include "vantor/patch/library_rules.h"
#include "vantor/patch/patch_texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using library_rules::LoadPlan;

namespace {

// Builds a slot table from its first rows and fills it up with empty ones to 20, the size of a
// full table. An empty string among the arguments makes a gap.
QStringList rowsOf(std::initializer_list<const char*> named)
{
    QStringList rows;
    for (const char* name : named)
        rows << QString::fromUtf8(name);
    while (rows.size() < 20)
        rows << QString();
    return rows;
}

}  // namespace

TEST(LibraryRules, ListsOnlyDatFilesWithTheirSuffixCut)
{
    QTemporaryDir dir;
    // Only the first two may be listed. "ABC.DAT" fails because the suffix is matched by case, and
    // ".dat" has nothing left once the suffix is cut.
    for (const char* name : {"Beam.dat", "摇头灯.dat", "ABC.DAT", "notes.txt", ".dat"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder can carry the suffix as well; it must not show up as a library.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
    QStringList names = library_rules::listLibraryFiles(dir.path());
    // Sorted here so that the test does not depend on the order in which the files are listed.
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("Beam"), QStringLiteral("摇头灯")}));
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(library_rules::listLibraryFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(LibraryRules, FilesInTheLeadingSlotsAreDisabled)
{
    const QStringList rows = rowsOf({"A", "B", "", "C"});
    // The leading names end at the first empty row, so "C" behind the gap is not one of them and
    // its file stays enabled below.
    EXPECT_EQ(library_rules::leadingNames(rows), QStringList({"A", "B"}));
    EXPECT_FALSE(library_rules::fileEnabled("A", rows));
    // Names are compared by case: "a" is another file than "A".
    EXPECT_TRUE(library_rules::fileEnabled("a", rows));
    EXPECT_TRUE(library_rules::fileEnabled("C", rows));  // after the gap
}

TEST(LibraryRules, LoadPlans)
{
    QStringList full;
    // L1 to L20 fill the whole table, so row 19 holds "L20".
    for (int i = 1; i <= 20; ++i)
        full << QStringLiteral("L%1").arg(i);
    struct Case {
        const char* name;
        QStringList rows;
        // Row selected in the slot table, counted from 0; -1 for none.
        int selected;
        QString file;
        LoadPlan::Step step;
        QString text;
        // Row that takes the file, counted from 0; -1 when the load is refused.
        int row;
        // Length of the table after the load, up to its last named row with gaps included; 0 when
        // refused.
        int count;
    };
    // A selected named row is replaced; otherwise the first empty row is used, wherever the
    // selection stands. With A, B and row 9 selected, the file goes to row 2 and the count becomes
    // 3. With A, a gap and C, it goes to row 1 and the count stays 3, because a count of 2 would
    // cut off C.
    const std::vector<Case> cases = {
        {"empty table, nothing selected", rowsOf({}), -1, "X", LoadPlan::Step::Ask, patch_texts::askLoad().arg("X"), 0, 1},
        {"appends after the named rows", rowsOf({"A", "B"}), -1, "X", LoadPlan::Step::Ask, patch_texts::askLoad().arg("X"), 2, 3},
        {"an empty row below is not used", rowsOf({"A", "B"}), 9, "X", LoadPlan::Step::Ask, patch_texts::askLoad().arg("X"), 2, 3},
        {"20 named rows, nothing selected", full, -1, "X", LoadPlan::Step::Refuse, patch_texts::tooManyLibraries(), -1, 0},
        {"replace", rowsOf({"A", "B"}), 0, "X", LoadPlan::Step::Ask, patch_texts::askReplace().arg("A", "X"), 0, 2},
        {"reload", rowsOf({"A", "B"}), 1, "B", LoadPlan::Step::Ask, patch_texts::askReload().arg("B"), 1, 2},
        {"another row's file", rowsOf({"A", "B"}), 0, "B", LoadPlan::Step::Ask, patch_texts::askReplace().arg("A", "B"), 0, 2},
        {"replace in a full table", full, 19, "X", LoadPlan::Step::Ask, patch_texts::askReplace().arg("L20", "X"), 19, 20},
        {"replace after a gap keeps every name", rowsOf({"A", "", "C", "D"}), 2, "X", LoadPlan::Step::Ask,
         patch_texts::askReplace().arg("C", "X"), 2, 4},
        {"a gap before the last named row is filled and every name kept", rowsOf({"A", "", "C"}), -1, "X",
         LoadPlan::Step::Ask, patch_texts::askLoad().arg("X"), 1, 3},
        {"so is a selected empty row in it", rowsOf({"A", "", "C"}), 1, "X", LoadPlan::Step::Ask,
         patch_texts::askLoad().arg("X"), 1, 3},
    };
    for (const Case& c : cases) {
        const LoadPlan plan = library_rules::planLoad(c.rows, c.selected, c.file);
        EXPECT_EQ(plan.step, c.step) << c.name;
        EXPECT_EQ(plan.text, c.text) << c.name;
        EXPECT_EQ(plan.row, c.row) << c.name;
        EXPECT_EQ(plan.count, c.count) << c.name;
    }
}

TEST(LibraryRules, SlotNamesMustFitTheirEntry)
{
    // Sixteen hanzi are 32 bytes in GBK and just fit; the added "A" makes 33 and is refused.
    const QString sixteenHanzi = QStringLiteral("一二三四五六七八九十一二三四五六");
    EXPECT_FALSE(library_rules::slotNameProblem(sixteenHanzi).has_value());
    EXPECT_EQ(library_rules::slotNameProblem(sixteenHanzi + "A"), patch_texts::libraryNameTooLong().arg(sixteenHanzi + "A"));
    EXPECT_EQ(library_rules::slotNameProblem(QStringLiteral("lamp😀")), patch_texts::libraryNameNotGbk().arg(QStringLiteral("lamp😀")));
    // Names the library load would refuse are refused before the slot is renamed.
    for (const QString& name : {QStringLiteral("Spot..dat"), QStringLiteral("a\\b"), QStringLiteral("C:spot"),
                                QStringLiteral("spot\x01"), QStringLiteral("..")})
        EXPECT_EQ(library_rules::slotNameProblem(name), patch_texts::libraryNameNotAFileName().arg(name)) << name.toStdString();
}
