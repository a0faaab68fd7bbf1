#pragma once
#include <QString>

// Everything modal the backup and restore page needs, behind one seam so the page runs headless
// in tests. Filters are written "text (*.ext)|*.ext" as the page's tables give them.
class BackupRestoreDialogs {
public:
    virtual ~BackupRestoreDialogs() = default;

    // Empty when the user cancelled.
    virtual QString chooseOpenFile(const QString& filter, const QString& defaultExtension) = 0;
    // The dialog asks before overwriting an existing file.
    virtual QString chooseSaveFile(const QString& filter, const QString& defaultName) = 0;
    // Yes/No titled "提示".
    virtual bool ask(const QString& question) = 0;
    // An OK box; an empty caption leaves the program's own.
    virtual void tell(const QString& text, const QString& caption) = 0;

    // The progress dialog, modal until the operation reports its result or is broken off.
    virtual void runProgress() = 0;
    // Closes the progress dialog without a result box (the operation was refused).
    virtual void closeProgress() = 0;
    // The free-running wait dialog, modal until closeWait() or the user closes it.
    virtual void runWait(const QString& caption, const QString& message) = 0;
    virtual void closeWait() = 0;
};
