#pragma once
#include <QDialog>
#include <QString>
#include <QTimer>

class QLabel;
class QProgressBar;

// Wait dialog with a free-running bar while the controller carries out one command that reports
// no progress. Arm it before sending the command: an answer that comes before the dialog is up
// still ends the wait.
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
    // Shows the dialog modally unless the answer has already come.
    int runModal();

    int barValue() const;
    // One tick of the bar (every 200 ms while shown); wraps to 0 after 100.
    void step();

private:
    QProgressBar* bar_;
    QLabel* label_;
    QTimer ticker_;
    QString caption_;
    QString messageText_;
    bool armed_ = false;
    bool answered_ = false;
};
