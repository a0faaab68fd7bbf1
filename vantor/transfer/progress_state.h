#pragma once
#include <QObject>
#include <QString>

// The state behind the one progress dialog: operation code with its texts, bar, counter, and the
// running / cancelled / file-format flags that transfers test at every step. The dialog is a
// thin view of this; transfers only talk to this.
class ProgressState : public QObject {
    Q_OBJECT
public:
    static constexpr int kSerialConnect = 32;
    static const char* const kFileFormatText;
    static const char* const kCancelQuestion;

    // Caption, first line and result texts of an operation code; empty for codes without texts.
    static QString captionFor(int operation);
    static QString firstLineFor(int operation);
    static QString resultTextFor(int operation, bool success);
    // What an operation broken off by a lost link leaves behind, for the one box that tells of it.
    static QString unfinishedTextFor(int operation);

    int operation() const { return operation_; }
    QString caption() const { return caption_; }
    QString message() const { return message_; }
    QString counterText() const { return counter_; }
    int range() const { return range_; }
    int position() const { return position_; }
    bool isRunning() const { return running_; }
    bool isCancelled() const { return cancelled_; }
    bool fileFormatError() const { return fileFormat_; }

    // Stores the code and, for a code with texts, shows its caption and first line with the bar
    // at 0 and the counter 0/range.
    void setOperation(int operation);
    // Operation 32: "正在连接%s，请稍后..." with the port, range `ticks`, position 1.
    void setSerialConnect(const QString& portName, int ticks);
    void setMessage(const QString& text);
    // An operation made of parts, each with its own bar: the first line names the part on show,
    // "（第2/4部分）", so a bar that starts again does not look like a transfer starting over.
    void setPart(int part, int partCount);
    void setRange(int range);
    // n >= 0: bar and counter n/range; -2: bar 0, no counter; other negatives: bar full, no counter.
    void setPosition(int n, bool showCounter = true);
    void setDivideByThree(bool on) { divideByThree_ = on; }
    void setFileFormatError() { fileFormat_ = true; }

    // The dialog comes up: running, not cancelled, no file-format error.
    void begin();
    // The operation's result. Dropped when the dialog is no longer running.
    void reportResult(bool success);
    // A failure with its cause and the next step on the lines after the failure text.
    void reportFailure(const QString& detail);
    // The user confirmed breaking off.
    void cancel();

signals:
    void changed();
    // The text for the result box; the dialog shows it and closes.
    void resultReady(const QString& text);
    void cancelled();

private:
    void finishWith(bool success, const QString& detail);
    int operation_ = 33;
    QString caption_;
    QString message_;
    QString counter_;
    int range_ = 100;
    int position_ = 0;
    bool divideByThree_ = false;
    bool running_ = false;
    bool cancelled_ = false;
    bool fileFormat_ = false;
};
