/*
 * Shows one RecordingSession and turns clicks into calls on it. Frames from two dispatcher routes
 * go into the session, which answers through hooks: one redraws the dialog, two open prompts and
 * one reloads the segments. Since refresh() takes everything from the session and the link, it can
 * run after any change. The recording length takes a separate path, from the time line's model
 * through showLength(). Closing goes through done(), which ends the session before the dialog.
 */
#include "vantor/recording/dlg_dmx_record.h"

#include "controls/my_color_button.h"
#include "controls/wheel_policy.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/page_context.h"
#include "vantor/page/page_texts.h"
#include "vantor/page/user_prompts.h"
#include "vantor/timeline/time_line_model.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kPrompt = QStringLiteral("提示");
constexpr QRgb kEnabledFace = qRgb(225, 230, 234);
constexpr QRgb kDisabledFace = qRgb(243, 243, 243);

CMyColorButton* makeButton(const QString& caption, int id, QWidget* parent)
{
    auto* button = new CMyColorButton(caption, parent);
    button->setObjectName(QString::number(id));
    button->setMinimumSize(96, 30);
    return button;
}

QProgressBar* makeBar(int id, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::number(id));
    bar->setTextVisible(false);
    // The length bar keeps this scale; refresh() gives the progress bar a new range for each state
    // of the session.
    bar->setRange(0, RecordingSession::kLongestRecording);
    bar->setValue(0);
    return bar;
}

QLabel* makeLabel(const QString& text, int id, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::number(id));
    return label;
}

}  // namespace

QString CDlgDMXRecord::stoppedOnCloseText()
{
    return QStringLiteral("窗口关闭时录制尚未结束，已发送停止录制命令。");
}

CDlgDMXRecord::CDlgDMXRecord(PageContext& context, EffectTimeLine& timeLine, int mode, QWidget* parent)
    : CDlgBase(parent), context_(context), timeLine_(timeLine)
{
    // A mode of 0 or less gets the title without a number.
    setWindowTitle(mode > 0 ? QStringLiteral("DMX录制-模式%1").arg(mode) : QStringLiteral("DMX录制"));

    // The hooks use widgets that do not exist yet. That works because the session's constructor
    // only stores them and calls none.
    RecordingSession::Hooks hooks;
    hooks.changed = [this] { refresh(); };
    hooks.askToRecord = [this] { askToRecord(); };
    hooks.ended = [this](bool succeeded) { showEnded(succeeded); };
    hooks.recordingChanged = [this] { timeLine_.reloadSegments(); };
    // The model code is fetched anew for each command, so a controller connected later is
    // addressed with its own code. The lambda refers to context, which therefore has to outlive
    // the dialog.
    session_ = std::make_unique<RecordingSession>(context.sender, context.scheduler,
                                                  [&context] { return context.link.modelCode(); }, mode, hooks);

    auto* stored = new QGroupBox(QStringLiteral("录制数据"), this);
    play_ = makeButton(QStringLiteral("播放"), 1117, stored);
    stopPlaying_ = makeButton(QStringLiteral("停止"), 1118, stored);
    delete_ = makeButton(QStringLiteral("删除"), 1119, stored);
    lengthBar_ = makeBar(1551, stored);
    lengthText_ = makeLabel(QString(), 1552, stored);
    auto* storedLayout = new QGridLayout(stored);
    storedLayout->addWidget(new QLabel(QStringLiteral("录制长度："), stored), 0, 0);
    storedLayout->addWidget(lengthBar_, 0, 1, 1, 2);
    storedLayout->addWidget(lengthText_, 0, 3);
    storedLayout->addWidget(play_, 1, 0);
    storedLayout->addWidget(stopPlaying_, 1, 1);
    storedLayout->addWidget(delete_, 1, 2);

    auto* learning = new QGroupBox(QStringLiteral("录制"), this);
    startLearning_ = makeButton(QStringLiteral("开始录制"), 1115, learning);
    stopLearning_ = makeButton(QStringLiteral("停止录制"), 1116, learning);
    status_ = makeLabel(QString(), 1442, learning);
    progress_ = makeBar(1549, learning);
    seconds_ = makeLabel(QString(), 1550, learning);
    seconds_->setMinimumWidth(48);
    auto* learningLayout = new QGridLayout(learning);
    learningLayout->addWidget(status_, 0, 0, 1, 3);
    learningLayout->addWidget(progress_, 1, 0, 1, 2);
    learningLayout->addWidget(seconds_, 1, 2);
    learningLayout->addWidget(startLearning_, 2, 0);
    learningLayout->addWidget(stopLearning_, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stored);
    layout->addWidget(learning);
    setMinimumWidth(420);

    connect(play_, &QPushButton::clicked, this, [this] { session_->play(); });
    connect(stopPlaying_, &QPushButton::clicked, this, [this] { session_->stopPlaying(); });
    connect(delete_, &QPushButton::clicked, this, &CDlgDMXRecord::onDelete);
    connect(startLearning_, &QPushButton::clicked, this, &CDlgDMXRecord::onStartLearning);
    connect(stopLearning_, &QPushButton::clicked, this, [this] { session_->stopLearning(); });

    // Both routes may carry other frames too; the session ignores whatever does not parse as a
    // recording report.
    const auto receive = [this](const QByteArray& frame) { session_->receive(frame); };
    context.dispatcher.addHandler(ReceiveRoute::DmxRecording, this, receive);
    context.dispatcher.addHandler(ReceiveRoute::DmxRecordingDialog, this, receive);
    // A changed connection affects the buttons only; the session keeps its state.
    connect(&context.link, &LinkStatus::connectedChanged, this, &CDlgDMXRecord::refresh);
    // The length is read again after a recording or a delete; show it when it arrives.
    connect(&timeLine.model(), &TimeLineModel::rowChanged, this, [this](int row) {
        if (row == 0)
            showLength();
    });
    connect(&timeLine.model(), &TimeLineModel::rowsChanged, this, &CDlgDMXRecord::showLength);

    // No signal or hook has filled the widgets yet, so both displays are set once by hand.
    showLength();
    refresh();
    wheel_policy::applyTo(this);
}

// Destroying session_ stops its scheduled calls, which would otherwise reach hooks pointing into
// this dialog.
CDlgDMXRecord::~CDlgDMXRecord() = default;

void CDlgDMXRecord::showLength()
{
    // A negative length is shown as 0. One above kLongestRecording fills the bar, while the text
    // still gives the full number.
    const int length = std::max(0, timeLine_.model().recordingLength());
    lengthBar_->setValue(std::min(length, RecordingSession::kLongestRecording));
    lengthText_->setText(QStringLiteral("%1秒").arg(length));
}

void CDlgDMXRecord::refresh()
{
    const RecordingSession& s = *session_;
    status_->setText(s.statusText());
    // The range comes first, because QProgressBar ignores a value outside its current range.
    progress_->setRange(0, s.barMaximum());
    progress_->setValue(s.barPosition());
    seconds_->setVisible(s.unitVisible());
    seconds_->setText(s.unitText());

    const bool connected = context_.link.isConnected();
    const QList<QWidget*> buttons{play_, stopPlaying_, delete_, startLearning_, stopLearning_};
    connection_controls::enableWhenConnected(buttons, connected);
    // Without a connection the call above alone decides. With one, the session's state narrows it
    // down, and a disabled button tells the reason in its tooltip.
    if (connected) {
        const QString busy = QStringLiteral("录制进行中，请先停止录制。");
        const auto follow = [](CMyColorButton* button, bool on, const QString& why) {
            button->setEnabled(on);
            button->setToolTip(on ? QString() : why);
        };
        follow(play_, s.canPlay(), busy);
        follow(stopPlaying_, s.canPlay(), busy);
        follow(delete_, s.canPlay(), busy);
        follow(startLearning_, s.canStart(), busy);
        // canStop() is false in two states with different reasons: the stop was already sent and
        // the file is being made, or nothing was started.
        follow(stopLearning_, s.canStop(),
               s.state() == RecordingSession::State::Finishing ? QStringLiteral("正在生成录制文件，请稍后。")
                                                               : QStringLiteral("尚未开始录制。"));
    }
    for (QWidget* w : buttons) {
        // The cast holds because the list is built from CMyColorButton pointers alone; it is typed
        // QWidget* for the helper. The colour is set last, when the enabled state is final.
        auto* button = static_cast<CMyColorButton*>(w);
        button->setFaceColor(QColor(button->isEnabled() ? kEnabledFace : kDisabledFace));
        button->update();
    }
}

void CDlgDMXRecord::onStartLearning()
{
    // No is preselected, since the session's first command already erases the stored recording.
    if (!context_.prompts.ask(QStringLiteral("进入学习将覆盖原有录制数据，是否继续？"), kPrompt, UserPrompts::Preselected::No))
        return;
    session_->startLearning();
}

void CDlgDMXRecord::onDelete()
{
    // A deletion cannot be taken back from here, so No is preselected again.
    if (!context_.prompts.ask(QStringLiteral("将要删除录制数据，是否继续？"), kPrompt, UserPrompts::Preselected::No))
        return;
    session_->deleteRecording();
}

void CDlgDMXRecord::askToRecord()
{
    // If the session left Asking while the question was up, for example through an end report,
    // answerQuestion() does nothing with the reply.
    const bool record = context_.prompts.ask(QStringLiteral("数据擦除完成，开始录制数据？"), kPrompt);
    session_->answerQuestion(record);
}

void CDlgDMXRecord::showEnded(bool succeeded)
{
    context_.prompts.tell(succeeded ? QStringLiteral("录制成功") : QStringLiteral("录制失败"), kPrompt);
}

void CDlgDMXRecord::stopBeforeClosing()
{
    // close() returns true only when it had to send a stop command, so closing an idle dialog
    // shows no message.
    if (session_->close())
        context_.prompts.tell(stoppedOnCloseText(), kPrompt);
}

void CDlgDMXRecord::done(int result)
{
    // QDialog's accept(), reject() and the window's close button all lead to done(), so this one
    // place covers them. The session is closed first, while the dialog is still there for its
    // hooks and the message.
    stopBeforeClosing();
    CDlgBase::done(result);
}
