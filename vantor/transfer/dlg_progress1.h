#pragma once
#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;
class QProgressBar;

// Wait dialog with a free-running bar while the controller carries out one command that reports
// no progress. Arm it before sending the command: an answer that comes before the dialog is up
// still ends the wait. A controller that never answers (switched off, unplugged, not connected)
// ends it at the deadline with a box saying so, instead of a bar that runs for ever.
class CDlgProgress1 : public QDialog {
    Q_OBJECT
public:
    explicit CDlgProgress1(QWidget* parent = nullptr);

    void setCaption(const QString& caption);  // default "复制进度"
    void setMessage(const QString& message);
    QString caption() const { return caption_; }
    QString message() const { return messageText_; }

    // Before sending: from now on the awaited answer counts.
    void arm();
    // The awaited answer arrived: closes the dialog, or lets the next runModal() return at once.
    void answerArrived();
    // Shows the dialog modally unless the answer has already come. Rejected when the deadline
    // passed or the user closed it.
    int runModal();

    // Longer than the exchanges' 15 s step: a format or a mode copy is one command whose
    // length the controller does not tell.
    static constexpr int kDeadlineMs = 60000;
    void setDeadlineMs(int ms) { deadline_.setInterval(ms); }
    bool timedOut() const { return timedOut_; }
    // "控制器在60秒内没有回应..." in a box titled "提示"; tests replace it.
    std::function<void(const QString& text)> tellTimeout;
    QString timeoutText() const;

    int barValue() const;
    // One tick of the bar (every 200 ms while shown); wraps to 0 after 100.
    void step();

private:
    QProgressBar* bar_;
    QLabel* label_;
    QTimer ticker_;
    QTimer deadline_;
    bool timedOut_ = false;
    QString caption_;
    QString messageText_;
    bool armed_ = false;
    bool answered_ = false;
};
