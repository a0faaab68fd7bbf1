/*
 * Lists the library files of a folder and works out what loading one would do to the slot table.
 * planLoad changes nothing itself: it returns a refusal or a question, with the row to fill and
 * the number of rows to send. It and fileEnabled both build on leadingNames, so a gap in the table
 * affects both. planLoad does not call slotNameProblem, so the name has to be checked separately.
 */
#include "vantor/patch/library_rules.h"

#include "common/gbk_text.h"
#include "vantor/patch/patch_texts.h"
#include "vantor/transfer/transfer_paths.h"

#include <QDir>

#include <algorithm>

namespace library_rules {

namespace {
const QString kSuffix = QStringLiteral(".dat");
}  // namespace

QStringList listLibraryFiles(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return names;
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        // The length test skips a file called just ".dat", which would otherwise give an empty
        // library name.
        if (file.size() > kSuffix.size() && file.endsWith(kSuffix, Qt::CaseSensitive))
            names << file.left(file.size() - kSuffix.size());
    }
    return names;
}

QStringList leadingNames(const QStringList& rows)
{
    QStringList names;
    for (int i = 0; i < rows.size() && i < kSlots; ++i) {
        if (rows.at(i).isEmpty())
            break;
        names << rows.at(i);
    }
    return names;
}

bool fileEnabled(const QString& fileName, const QStringList& rows)
{
    // Names below a gap do not count: with rows A, empty, B, file A is disabled and file B stays
    // enabled.
    return !leadingNames(rows).contains(fileName, Qt::CaseSensitive);
}

std::optional<QString> slotNameProblem(const QString& name)
{
    if (!transfer_paths::isLibraryFileName(name))
        return patch_texts::libraryNameNotAFileName().arg(name);
    if (!gbk::canEncode(name))
        return patch_texts::libraryNameNotGbk().arg(name);
    // Measured on the GBK bytes, hence after the encoding test.
    if (gbk::encode(name).size() > kNameBytes)
        return patch_texts::libraryNameTooLong().arg(name);
    return std::nullopt;
}

LoadPlan planLoad(const QStringList& rows, int selectedRow, const QString& fileName)
{
    LoadPlan plan;
    const QStringList named = leadingNames(rows);
    const int n = int(named.size());
    // A named row after a gap must stay in the table, and so must every name before it.
    int highest = n;
    // With rows A, B, empty, D, n is 2 and highest is 4. A load with no named row selected then
    // fills 0-based row 2 and sends max(3, 4) = 4 names, so D is not cut off.
    for (int i = 0; i < rows.size() && i < kSlots; ++i) {
        if (!rows.at(i).isEmpty())
            highest = std::max(highest, i + 1);
    }
    const bool selectedNamed = selectedRow >= 0 && selectedRow < rows.size() && !rows.at(selectedRow).isEmpty();
    if (!selectedNamed) {
        // Reached only when all 20 rows are named and none of them is selected; the plan keeps its
        // default step, Refuse.
        if (n + 1 > kSlots) {
            plan.text = patch_texts::tooManyLibraries();
            return plan;
        }
        plan.step = LoadPlan::Step::Ask;
        plan.text = patch_texts::askLoad().arg(fileName);
        plan.row = n;
        plan.count = std::max(n + 1, highest);
        return plan;
    }
    const QString& current = rows.at(selectedRow);
    plan.step = LoadPlan::Step::Ask;
    plan.text = named.contains(fileName) && current == fileName ? patch_texts::askReload().arg(fileName)
                                                                : patch_texts::askReplace().arg(current, fileName);
    plan.row = selectedRow;
    // Replacing a name adds no row, so the count stays at the last named row.
    plan.count = highest;
    return plan;
}

}  // namespace library_rules
