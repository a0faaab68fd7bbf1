#pragma once
#include <QString>

#include <functional>

// Everything modal a page asks of the user, behind one seam: on screen in the program, scripted
// in tests. Filters are written "text (*.ext)|*.ext" as the pages' tables give them.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // Empty when the user cancelled. `folder` is where the dialog starts (empty: the last one).
    virtual QString chooseOpenFile(const QString& filter, const QString& defaultExtension,
                                   const QString& folder = {}) = 0;
    // The dialog asks before overwriting an existing file.
    virtual QString chooseSaveFile(const QString& filter, const QString& defaultName) = 0;
    // The button a question starts on, the one Enter presses.
    enum class Preselected { Yes, No };

    // Yes/No; the caption defaults to "提示". Questions before something that cannot be undone
    // start on "否".
    virtual bool ask(const QString& question, const QString& caption = {},
                     Preselected preselected = Preselected::Yes) = 0;
    // An OK box; an empty caption leaves the program's own.
    virtual void tell(const QString& text, const QString& caption = {}) = 0;

    // The program's one progress dialog, modal until the operation reports its result or is
    // broken off.
    virtual void runProgress() = 0;
    // Closes the progress dialog without a result box (the operation was refused).
    virtual void closeProgress() = 0;
    // The free-running wait dialog, modal until closeWait() or the user closes it. `start` runs
    // once the dialog is armed, so an answer that comes back at once still closes it.
    virtual void runWait(const QString& caption, const QString& message, const std::function<void()>& start = {}) = 0;
    virtual void closeWait() = 0;
};
