#pragma once
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class ProgressState;

// The one modal progress dialog behind every long exchange. It only shows `ProgressState`:
// caption, message line, bar and "%d/%d" counter, and at the end one result box. Closing it by
// the close box while the operation runs asks first; Escape does nothing until then.
class CDlgProgress : public QDialog {
    Q_OBJECT
public:
    explicit CDlgProgress(ProgressState& state, QWidget* parent = nullptr);

    // Shows the dialog modally until the result is confirmed or the user breaks off. A result
    // that arrived before this call is shown at once.
    int runModal();

    // The two buttons of the break-off question; "继续传输" is the default.
    static const char* const kBreakOff;
    static const char* const kGoOn;

    // The two questions to the user; tests replace them.
    std::function<bool()> confirmCancel;                  // "中断数据传输将会导致数据的缺失，是否继续？"
    std::function<void(const QString& text)> showResult;  // result box titled "提示"

    QString counterText() const;
    QString messageText() const;
    int barValue() const;
    int barMaximum() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void refresh();
    void onResult(const QString& text);

    ProgressState& state_;
    QProgressBar* bar_;
    QLabel* message_;
    QLabel* counter_;
    QString pendingResult_;
    bool resultPending_ = false;
};
