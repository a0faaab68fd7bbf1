/*
 * Stands in for tessary's dialogs, so that code which asks something gets its answer at once and
 * no window waits for a user. A caller fills the answer queues before it triggers a command and
 * reads the recorded lists afterwards. Answers are taken from the front, and unused ones stay for
 * the next command. Questions and messages share captions, in the order they came.
 */
#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

#include "tessary/app/tessary_prompts.h"

// Answers tessary's questions from queues and records what it said. An empty queue cancels
// (file dialogs), answers No (questions) or rejects (modal dialogs).
class TessaryScriptedPrompts : public TessaryPrompts {
public:
    QStringList saveFiles;
    QStringList openFiles;
    QList<bool> yesNo;
    QList<Answer> yesNoCancel;
    std::function<int(QDialog&)> onModal;

    QStringList told;
    QStringList asked;
    QStringList captions;
    QList<Preselected> preselections;  // of the yes/no questions
    QStringList proposedSaves;         // where each save dialog started
    QStringList openFolders;
    int modalCount = 0;

    QString chooseSaveFile(const QString& proposed) override
    {
        proposedSaves.append(proposed);
        return saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
    }
    QString chooseOpenFile(const QString& folder) override
    {
        openFolders.append(folder);
        return openFiles.isEmpty() ? QString() : openFiles.takeFirst();
    }
    bool askYesNo(const QString& text, const QString& caption, Preselected preselected = Preselected::Yes) override
    {
        asked.append(text);
        captions.append(caption);
        preselections.append(preselected);
        // The test for an empty queue must come first, as takeFirst needs an element.
        return !yesNo.isEmpty() && yesNo.takeFirst();
    }
    Answer askYesNoCancel(const QString& text, const QString& caption) override
    {
        asked.append(text);
        captions.append(caption);
        return yesNoCancel.isEmpty() ? Answer::Cancel : yesNoCancel.takeFirst();
    }
    void tell(const QString& text, const QString& caption) override
    {
        told.append(text);
        captions.append(caption);
    }
    int runModal(QDialog& dialog) override
    {
        ++modalCount;
        // The callback replaces the dialog's event loop, so it must work the dialog itself and
        // return its result code.
        return onModal ? onModal(dialog) : QDialog::Rejected;
    }
};
