#pragma once
#include "vantor/page/user_prompts.h"

#include <QPointer>

class CDlgProgress;
class CDlgProgress1;
class QWidget;

// The pages' modal steps on screen through the shared prompt boxes (controls/prompt_boxes.h)
// and the program's one progress dialog and one wait dialog.
class QtUserPrompts : public UserPrompts {
public:
    QtUserPrompts(QWidget* parent, CDlgProgress* progressDialog);
    ~QtUserPrompts() override;

    // The window the dialogs belong to, once it exists.
    void setParentWidget(QWidget* parent);

    QString chooseOpenFile(const QString& filter, const QString& defaultExtension, const QString& folder) override;
    QString chooseSaveFile(const QString& filter, const QString& defaultName) override;
    bool ask(const QString& question, const QString& caption, Preselected preselected) override;
    void tell(const QString& text, const QString& caption) override;
    void runProgress() override;
    void closeProgress() override;
    void runWait(const QString& caption, const QString& message, const std::function<void()>& start) override;
    void closeWait() override;

    // "text (*.ext)|*.ext" -> "text (*.ext)".
    static QString qtFilter(const QString& filter);

private:
    QPointer<QWidget> parent_;
    QPointer<CDlgProgress> progressDialog_;
    // Made on first use, as a child of the window; the window may delete it first.
    QPointer<CDlgProgress1> waitDialog_;
};
