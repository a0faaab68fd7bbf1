#include "vantor/storage/qt_backup_restore_dialogs.h"

#include "vantor/transfer/progress_state.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kPrompt = QStringLiteral("提示");

// Stand-in progress dialog: mirrors the progress state; closing it asks before breaking off.
class StandInProgressDialog : public QDialog {
public:
    StandInProgressDialog(QWidget* parent, ProgressState& progress) : QDialog(parent), progress_(progress)
    {
        setMinimumWidth(420);
        auto* layout = new QVBoxLayout(this);
        bar_ = new QProgressBar(this);
        bar_->setTextVisible(false);
        auto* line = new QHBoxLayout;
        message_ = new QLabel(this);
        counter_ = new QLabel(this);
        line->addWidget(message_, 1);
        line->addWidget(counter_);
        layout->addWidget(bar_);
        layout->addLayout(line);
        connect(&progress_, &ProgressState::changed, this, &StandInProgressDialog::refresh);
        connect(&progress_, &ProgressState::resultReady, this, [this](const QString& text) {
            QMessageBox::information(this, kPrompt, text);
            accept();
        });
        refresh();
    }

protected:
    void reject() override
    {
        if (progress_.isRunning()) {
            const auto answer = QMessageBox::question(this, kPrompt, QString::fromUtf8(ProgressState::kCancelQuestion),
                                                      QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
            progress_.cancel();
        }
        QDialog::reject();
    }

private:
    void refresh()
    {
        setWindowTitle(progress_.caption());
        message_->setText(progress_.message());
        counter_->setText(progress_.counterText());
        bar_->setRange(0, qMax(progress_.range(), 1));
        bar_->setValue(qBound(0, progress_.position(), qMax(progress_.range(), 1)));
    }

    ProgressState& progress_;
    QProgressBar* bar_;
    QLabel* message_;
    QLabel* counter_;
};

// Stand-in wait dialog: a bar that runs until the dialog is closed.
class StandInWaitDialog : public QDialog {
public:
    StandInWaitDialog(QWidget* parent, const QString& caption, const QString& message) : QDialog(parent)
    {
        setWindowTitle(caption);
        setMinimumWidth(360);
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 100);
        bar->setTextVisible(false);
        layout->addWidget(bar);
        layout->addWidget(new QLabel(message, this));
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, bar, [bar] { bar->setValue((bar->value() + 1) % 101); });
        timer->start(200);
    }
};

}  // namespace

QtBackupRestoreDialogs::QtBackupRestoreDialogs(QWidget* parent, ProgressState* progress)
    : parent_(parent), progress_(progress)
{
}

void QtBackupRestoreDialogs::setWaitDialog(QDialog* dialog, std::function<void(const QString&, const QString&)> configure)
{
    waitDialog_ = dialog;
    configureWait_ = std::move(configure);
}

QString QtBackupRestoreDialogs::qtFilter(const QString& filter)
{
    return filter.section(QLatin1Char('|'), 0, 0);
}

QString QtBackupRestoreDialogs::chooseOpenFile(const QString& filter, const QString&)
{
    return QFileDialog::getOpenFileName(parent_, QString(), QString(), qtFilter(filter));
}

QString QtBackupRestoreDialogs::chooseSaveFile(const QString& filter, const QString& defaultName)
{
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtFilter(filter));
    const QString suffix = filter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char('.'), -1);
    if (!suffix.isEmpty() && !suffix.contains(QLatin1Char('*')))
        dialog.setDefaultSuffix(suffix);
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtBackupRestoreDialogs::ask(const QString& question)
{
    return QMessageBox::question(parent_, kPrompt, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtBackupRestoreDialogs::tell(const QString& text, const QString& caption)
{
    QMessageBox::information(parent_, caption.isEmpty() ? QApplication::applicationDisplayName() : caption, text);
}

void QtBackupRestoreDialogs::runProgress()
{
    if (progressDialog_) {
        shownProgress_ = progressDialog_;
        progressDialog_->exec();
        return;
    }
    if (!progress_)
        return;
    StandInProgressDialog dialog(parent_, *progress_);
    shownProgress_ = &dialog;
    // A result that came before the dialog was up still closes it.
    if (progress_->isRunning())
        dialog.exec();
}

void QtBackupRestoreDialogs::closeProgress()
{
    if (shownProgress_)
        shownProgress_->done(QDialog::Rejected);
}

void QtBackupRestoreDialogs::runWait(const QString& caption, const QString& message)
{
    if (waitDialog_) {
        if (configureWait_)
            configureWait_(caption, message);
        shownWait_ = waitDialog_;
        waitDialog_->exec();
        return;
    }
    StandInWaitDialog dialog(parent_, caption, message);
    shownWait_ = &dialog;
    dialog.exec();
}

void QtBackupRestoreDialogs::closeWait()
{
    if (shownWait_)
        shownWait_->done(QDialog::Accepted);
}
