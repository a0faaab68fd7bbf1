/*
 * Declares the on-screen implementation of TessaryPrompts, which holds nothing but the parent
 * widget for its boxes.
 */
#pragma once
#include "tessary/app/tessary_prompts.h"

class QWidget;

// The real dialogs: file dialogs for "*.dat" and the shared prompt boxes.
class QtTessaryPrompts : public TessaryPrompts {
public:
    explicit QtTessaryPrompts(QWidget* parent) : parent_(parent) {}

    QString chooseSaveFile(const QString& proposed) override;
    QString chooseOpenFile(const QString& folder) override;
    bool askYesNo(const QString& text, const QString& caption, Preselected preselected) override;
    Answer askYesNoCancel(const QString& text, const QString& caption) override;
    void tell(const QString& text, const QString& caption) override;
    int runModal(QDialog& dialog) override;

private:
    // Borrowed, not owned: it must stay alive for as long as questions can be asked.
    QWidget* parent_;
};
