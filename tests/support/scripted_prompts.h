#pragma once
#include "vantor/page/user_prompts.h"

#include <QStringList>

#include <deque>
#include <functional>

// Scripted answers for every modal step of a page; records what the page showed. The progress
// and wait dialogs "stay up" by running `runUntil` (the rig's clock) until they would close.
class ScriptedPrompts : public UserPrompts {
public:
    using Runner = std::function<bool(const std::function<bool()>& done, qint64 limitMs)>;
    ScriptedPrompts(Runner runUntil, std::function<bool()> progressRunning)
        : runUntil_(std::move(runUntil)), progressRunning_(std::move(progressRunning))
    {
    }

    QString chooseOpenFile(const QString& filter, const QString& defaultExtension, const QString& folder = {}) override;
    QString chooseSaveFile(const QString& filter, const QString& defaultName) override;
    bool ask(const QString& question, const QString& caption = {}, Preselected preselected = Preselected::Yes) override;
    void tell(const QString& text, const QString& caption = {}) override;
    void runProgress() override;
    void closeProgress() override { progressClosed = true; }
    void runWait(const QString& caption, const QString& message, const std::function<void()>& start = {}) override;
    void closeWait() override { waitClosed = true; }

    // Script.
    std::deque<QString> files;       // next file dialog choices; empty = cancel
    bool answerYes = true;
    std::deque<bool> answers;        // next answers to questions; when empty, `answerYes`
    int waitPatienceMs = 60000;      // the user closes the wait dialog after this much rig time

    // Record.
    QStringList filters;
    QStringList folders;
    QStringList defaultNames;
    QStringList questions;
    std::deque<Preselected> preselections;  // the button each question started on
    QStringList told;                // "caption|text"
    int progressRuns = 0;
    bool progressClosed = false;
    QStringList waits;               // "caption|message"
    QStringList results;             // result boxes of the progress dialog (the rig fills them)
    bool waitClosed = false;

private:
    Runner runUntil_;
    std::function<bool()> progressRunning_;
};
