#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/recording/recording_session.h"

#include <memory>

class CMyColorButton;
class EffectTimeLine;
class QLabel;
class QProgressBar;
struct PageContext;

// "DMX录制": records the controller's DMX input into the recording of one mode, plays and deletes
// it. The conversation is RecordingSession's; this shows it. Closing while a recording is under
// way stops it and says so; a recording that changed has the page read its length and segments.
class CDlgDMXRecord : public CDlgBase {
    Q_OBJECT
public:
    CDlgDMXRecord(PageContext& context, EffectTimeLine& timeLine, int mode, QWidget* parent = nullptr);
    ~CDlgDMXRecord() override;

    const RecordingSession& session() const { return *session_; }

    static QString stoppedOnCloseText();

protected:
    void done(int result) override;

private:
    void onStartLearning();
    void onDelete();
    void askToRecord();
    void showEnded(bool succeeded);
    void refresh();
    void showLength();
    void stopBeforeClosing();

    PageContext& context_;
    EffectTimeLine& timeLine_;
    std::unique_ptr<RecordingSession> session_;

    CMyColorButton* play_ = nullptr;
    CMyColorButton* stopPlaying_ = nullptr;
    CMyColorButton* delete_ = nullptr;
    QProgressBar* lengthBar_ = nullptr;
    QLabel* lengthText_ = nullptr;
    CMyColorButton* startLearning_ = nullptr;
    CMyColorButton* stopLearning_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* seconds_ = nullptr;
};
