#pragma once
#include "vantor/storage/backup_restore_dialogs.h"

#include <QPointer>

class CDlgProgress;
class CDlgProgress1;
class QWidget;

// The page's modal steps on screen: Qt file dialogs and message boxes, the program's one
// progress dialog and the page's own wait dialog.
class QtBackupRestoreDialogs : public BackupRestoreDialogs {
public:
    QtBackupRestoreDialogs(QWidget* parent, CDlgProgress* progressDialog);
    ~QtBackupRestoreDialogs() override;

    QString chooseOpenFile(const QString& filter, const QString& defaultExtension) override;
    QString chooseSaveFile(const QString& filter, const QString& defaultName) override;
    bool ask(const QString& question) override;
    void tell(const QString& text, const QString& caption) override;
    void runProgress() override;
    void closeProgress() override;
    void runWait(const QString& caption, const QString& message) override;
    void closeWait() override;

    // "text (*.ext)|*.ext" -> "text (*.ext)".
    static QString qtFilter(const QString& filter);

private:
    QWidget* parent_;
    QPointer<CDlgProgress> progressDialog_;
    CDlgProgress1* waitDialog_;
};
