#pragma once
#include "vantor/storage/backup_restore_dialogs.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class ProgressState;
class QDialog;
class QWidget;

// The page's modal steps on screen: Qt file dialogs and message boxes, the shared progress
// dialog and a wait dialog. Until the program hands over its own progress and wait dialogs,
// small stand-ins driven by the same progress state are used.
class QtBackupRestoreDialogs : public BackupRestoreDialogs {
public:
    QtBackupRestoreDialogs(QWidget* parent, ProgressState* progress);

    // The program's one progress dialog; it watches the progress state and closes itself.
    void setProgressDialog(QDialog* dialog) { progressDialog_ = dialog; }
    // A wait dialog with a running bar; `configure` sets its caption and message.
    void setWaitDialog(QDialog* dialog, std::function<void(const QString&, const QString&)> configure);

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
    ProgressState* progress_;
    QPointer<QDialog> progressDialog_;
    QPointer<QDialog> waitDialog_;
    std::function<void(const QString&, const QString&)> configureWait_;
    QPointer<QDialog> shownProgress_;
    QPointer<QDialog> shownWait_;
};
