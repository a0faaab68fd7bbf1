/*
 * Answers a page's dialogs from queues the test has filled, and records what was shown. An empty
 * queue means cancel for files and `answerYes` for questions.
 */
#include "scripted_prompts.h"

QString ScriptedPrompts::chooseOpenFile(const QString& filter, const QString&, const QString& folder)
{
    filters << filter;
    folders << folder;
    if (files.empty())
        return {};
    const QString next = files.front();
    files.pop_front();
    return next;
}

QString ScriptedPrompts::chooseSaveFile(const QString& filter, const QString& defaultName)
{
    defaultNames << defaultName;
    // Save dialogs draw from the same `files` queue as open dialogs, so choices are queued in the
    // order the dialogs appear; an empty folder is recorded as well.
    return chooseOpenFile(filter, {});
}

bool ScriptedPrompts::ask(const QString& question, const QString&, Preselected preselected)
{
    questions << question;
    preselections.push_back(preselected);
    if (answers.empty())
        return answerYes;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedPrompts::tell(const QString& text, const QString& caption)
{
    told << caption + QLatin1Char('|') + text;
}

void ScriptedPrompts::runProgress()
{
    ++progressRuns;
    progressClosed = false;
    runUntil_([this] { return !progressRunning_() || progressClosed; }, 600000);
}

void ScriptedPrompts::runWait(const QString& caption, const QString& message, const std::function<void()>& start)
{
    waits << caption + QLatin1Char('|') + message;
    // Cleared before `start` runs: a `start` that closes the wait at once then ends it without
    // using up the patience.
    waitClosed = false;
    if (start)
        start();
    runUntil_([this] { return waitClosed; }, waitPatienceMs);
}
