#include "vantor/transfer/dlg_progress.h"

#include "vantor/transfer/progress_state.h"

#include "controls/prompt_boxes.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kBackground(240, 245, 240);
const QString kCaption = QString::fromUtf8("提示");
}

const char* const CDlgProgress::kBreakOff = "中断传输";
const char* const CDlgProgress::kGoOn = "继续传输";  // namespace

CDlgProgress::CDlgProgress(ProgressState& state, QWidget* parent)
    : QDialog(parent), state_(state), bar_(new QProgressBar(this)), message_(new QLabel(this)), counter_(new QLabel(this))
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    auto* line = new QHBoxLayout;
    line->addWidget(message_, 1);
    line->addWidget(counter_, 0, Qt::AlignRight);
    layout->addLayout(line);
    resize(420, 90);

    confirmCancel = [this] {
        // The buttons say what they do: a bare "是" reads as "yes, keep going" to many.
        QMessageBox box(QMessageBox::Question, kCaption, QString::fromUtf8(ProgressState::kCancelQuestion),
                        QMessageBox::NoButton, this);
        QPushButton* breakOff = box.addButton(QString::fromUtf8(kBreakOff), QMessageBox::DestructiveRole);
        QPushButton* goOn = box.addButton(QString::fromUtf8(kGoOn), QMessageBox::RejectRole);
        box.setDefaultButton(goOn);
        box.setEscapeButton(goOn);
        box.exec();
        return box.clickedButton() == breakOff;
    };
    showResult = [this](const QString& text) { prompt_boxes::tell(this, text, kCaption); };

    connect(&state_, &ProgressState::changed, this, &CDlgProgress::refresh);
    connect(&state_, &ProgressState::resultReady, this, &CDlgProgress::onResult);
    // Broken off by the program (the link went): close without asking; whoever broke off tells why.
    connect(&state_, &ProgressState::cancelled, this, [this] {
        if (isVisible())
            done(QDialog::Rejected);
    });
    refresh();
}

QString CDlgProgress::counterText() const { return counter_->text(); }
QString CDlgProgress::messageText() const { return message_->text(); }
int CDlgProgress::barValue() const { return bar_->value(); }
int CDlgProgress::barMaximum() const { return bar_->maximum(); }

void CDlgProgress::refresh()
{
    setWindowTitle(state_.caption());
    message_->setText(state_.message());
    counter_->setText(state_.counterText());
    bar_->setRange(0, std::max(0, state_.range()));
    bar_->setValue(std::clamp(state_.position(), 0, std::max(0, state_.range())));
}

int CDlgProgress::runModal()
{
    refresh();
    if (resultPending_) {
        resultPending_ = false;
        showResult(pendingResult_);
        return QDialog::Accepted;
    }
    if (!state_.isRunning())
        return QDialog::Rejected;
    return exec();
}

void CDlgProgress::onResult(const QString& text)
{
    if (!isVisible()) {
        pendingResult_ = text;
        resultPending_ = true;
        return;
    }
    // Not running any more: closes without a question, and before the box, so the box is
    // never left standing over a finished progress bar.
    done(QDialog::Accepted);
    showResult(text);
}

void CDlgProgress::closeEvent(QCloseEvent* event)
{
    if (state_.isRunning()) {
        if (!confirmCancel()) {
            event->ignore();
            return;
        }
        state_.cancel();
    }
    QDialog::closeEvent(event);
}

void CDlgProgress::reject()
{
    // Escape and the cancel command close only an operation already broken off or ended.
    if (state_.isCancelled() || !state_.isRunning())
        QDialog::reject();
}
