#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The library manager's rules, apart from its lists: which files are libraries, which of them
// may be loaded, and what "<<" does with a file and the slot table.
namespace library_rules {

inline constexpr int kSlots = 20;
inline constexpr int kNameBytes = 32;

// Library names of the "*.dat" files (suffix compared case-sensitively, folders skipped) in
// `folder`, in listing order; empty when the folder does not exist.
QStringList listLibraryFiles(const QString& folder);

// The names of the slot rows from row 1 down to the first empty row.
QStringList leadingNames(const QStringList& rows);
// A file may be loaded when its name is not among the leading names.
bool fileEnabled(const QString& fileName, const QStringList& rows);

// Why `name` cannot become a slot name (the text to show), or nullopt when it can.
std::optional<QString> slotNameProblem(const QString& name);

// What "<<" does with the selected file. `rows` are the 20 slot rows, `selectedRow` is 0-based
// or -1.
struct LoadPlan {
    enum class Step { Refuse, Ask } step = Step::Refuse;
    QString text;   // the message (Refuse) or the question (Ask)
    int row = -1;   // 0-based row that receives the name
    int count = 0;  // names to send, rows 1..count
};
LoadPlan planLoad(const QStringList& rows, int selectedRow, const QString& fileName);

}  // namespace library_rules
