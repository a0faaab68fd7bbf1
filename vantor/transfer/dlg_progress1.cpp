/*
 * Runs a modal wait for a single answer, with a bar driven by ticker_ rather than by real
 * progress. armed_ and answered_ carry the answer across the gap between sending and showing, so
 * callers go arm(), send, runModal(), and answerArrived() may come before or during that last
 * call. Closing by answer, user or deadline passes through finished, which stops both timers.
 */
#include "vantor/transfer/dlg_progress1.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QVBoxLayout>

CDlgProgress1::CDlgProgress1(QWidget* parent)
    : QDialog(parent), bar_(new QProgressBar(this)), label_(new QLabel(this)), caption_(QString::fromUtf8("复制进度"))
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(240, 245, 240));
    setPalette(palette);
    setAutoFillBackground(true);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(label_);
    setWindowTitle(caption_);
    ticker_.setInterval(200);
    connect(&ticker_, &QTimer::timeout, this, &CDlgProgress1::step);
    connect(this, &QDialog::finished, &ticker_, &QTimer::stop);
    connect(this, &QDialog::finished, &deadline_, &QTimer::stop);
    deadline_.setSingleShot(true);
    deadline_.setInterval(kDeadlineMs);
    // timedOut_ is set before reject() because the Rejected result alone cannot tell runModal() a
    // deadline from a user's close.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        if (isVisible())
            reject();
    });
    tellTimeout = [this](const QString& text) {
        QMessageBox::information(this, QString::fromUtf8("提示"), text, QMessageBox::Ok);
    };
}

QString CDlgProgress1::timeoutText() const
{
    // 'g' with three digits drops needless decimals: 60000 ms gives "60", 1500 ms gives "1.5".
    return QString::fromUtf8("控制器在%1秒内没有回应，操作可能没有完成。\n请检查控制器的连接和电源后重试。")
        .arg(deadline_.interval() / 1000.0, 0, 'g', 3);
}

void CDlgProgress1::setCaption(const QString& caption)
{
    caption_ = caption;
    setWindowTitle(caption);
}

void CDlgProgress1::setMessage(const QString& message)
{
    messageText_ = message;
    label_->setText(message);
}

void CDlgProgress1::arm()
{
    armed_ = true;
    answered_ = false;
}

void CDlgProgress1::answerArrived()
{
    if (!armed_)
        return;
    answered_ = true;
    if (isVisible())
        accept();
}

int CDlgProgress1::runModal()
{
    if (armed_ && answered_) {
        armed_ = false;
        return QDialog::Accepted;
    }
    bar_->setValue(0);
    timedOut_ = false;
    ticker_.start();
    deadline_.start();
    const int result = exec();
    // Disarming makes an answer that comes after a timeout or a user's close count for nothing
    // until the next arm().
    armed_ = false;
    if (timedOut_ && tellTimeout)
        tellTimeout(timeoutText());
    return result;
}

int CDlgProgress1::barValue() const
{
    return bar_->value();
}

void CDlgProgress1::step()
{
    bar_->setValue(bar_->value() >= 100 ? 0 : bar_->value() + 1);
}
