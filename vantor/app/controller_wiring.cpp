/*
 * Turns the view's signals into calls on the link session and the session's signals into view,
 * progress and message-box updates. Commands go one way in wireCommands, news comes back in
 * wireSessionNews, and wireProgress feeds the shared ProgressState during the port search and the
 * connect-time reads. The view owns this object as its QObject parent, and the services must
 * outlive the connections made here.
 */
#include "vantor/app/controller_wiring.h"

#include "vantor/app/controller_services.h"
#include "vantor/app/text_log.h"
#include "vantor/app/vantor_view.h"
#include "vantor/link/connect_failure_text.h"
#include "vantor/link/link_texts.h"
#include "vantor/link/network_address.h"
#include "vantor/link/network_texts.h"
#include "vantor/link/system_frames.h"
#include "vantor/transfer/dlg_progress.h"
#include "vantor/transfer/exchange_slot.h"
#include "vantor/transfer/progress_state.h"

#include <QMessageBox>
#include <QTimer>

namespace {
constexpr int kRestartDelayMs = 100;
}

ControllerWiring::ControllerWiring(CVantorView& view, ControllerServices& services, CDlgProgress& progressDialog,
                                   QWidget* dialogParent)
    : QObject(&view), view_(view), services_(services), progressDialog_(&progressDialog)
{
    // The handlers below call tell through this object each time, so replacing the member after
    // construction takes effect for them as well.
    tell = [dialogParent](const QString& text, const QString& caption) {
        QMessageBox::information(dialogParent, caption, text, QMessageBox::Ok);
    };
    services_.link().setLogSink([](const QString& line) { TextLog::instance().writeMessage(line.toLocal8Bit()); });
    wireCommands();
    wireSessionNews();
    wireProgress();
}

void ControllerWiring::wireCommands()
{
    LinkSession& link = services_.link();
    // The address box decides the route. Empty means the chosen serial port, with all port names
    // passed along; text that does not parse ends in a message box and the link is not called; a
    // valid address is passed both as the first choice and as the whole candidate list.
    connect(&view_, &CVantorView::connectRequested, this, [this, &link] {
        const QString address = view_.addressText();
        if (address.isEmpty()) {
            link.connectTo(view_.currentPort(), view_.portNames());
        } else if (!network_address::parse(address)) {
            tell(network_texts::badAddress(address), link_texts::noticeCaption());
        } else {
            // Only the server typed in is tried; the serial ports are not scanned.
            link.connectTo(address, {address});
        }
    });
    connect(&view_, &CVantorView::disconnectRequested, this, [&link] { link.disconnectFromController(); });
    // modelCode() is read when the command arrives, not when the wiring is made, so the frame
    // carries the code of the controller known at that moment.
    connect(&view_, &CVantorView::restartRequested, this, [&link] {
        link.sender().send(system_frames::restartController(link.modelCode()), kRestartDelayMs);
    });
    connect(&view_, &CVantorView::closingStarted, this, [&link] { link.dispatcher().setClosing(true); });
    connect(&view_, &CVantorView::farewellRequested, this, [&link] { link.shutDown(); });
}

void ControllerWiring::wireSessionNews()
{
    LinkSession& link = services_.link();
    connect(&link, &LinkSession::currentPortChanged, &view_, &CVantorView::setCurrentPort);
    connect(&link, &LinkSession::modelKnown, this,
            [this](std::uint8_t, const QString& modelName) { view_.setModelName(modelName); });
    connect(&link, &LinkSession::connectedChanged, &view_, &CVantorView::setConnected);
    connect(&link, &LinkSession::disconnected, this, [this] {
        view_.setModelName(QString());
        view_.setConnected(false);
    });
    connect(&link, &LinkSession::rdmModeChanged, &view_, &CVantorView::setBusy);
    connect(&link, &LinkSession::openFailed, this,
            [this](const QString&, const QString& message) { tell(message, QString()); });
    connect(&link, &LinkSession::restartNotified, this,
            [this] { tell(link_texts::restarting(), link_texts::noticeCaption()); });
    // The steps are ordered: the ribbon is reset, the message is composed, the running exchange is
    // ended, and the box comes last because QMessageBox::information blocks until it is answered.
    connect(&link, &LinkSession::linkLost, this, [this] {
        view_.setConnected(false);
        view_.setModelName(QString());
        // One box, after the progress dialog has gone: the exchange cannot finish without the link.
        QString text = link_texts::linkLost();
        ExchangeSlot& exchange = services_.exchange();
        // The unfinished operation is named from runningKind() before the exchange is ended, while
        // there is still a running kind to ask for.
        if (!exchange.idle()) {
            text += QLatin1Char('\n') + ProgressState::unfinishedTextFor(operationCode(exchange.runningKind()));
            // A running progress state is cancelled through itself, so listeners on its cancelled
            // signal hear of it. Without one, the exchange is finished directly, otherwise it
            // would stay occupied.
            if (services_.progress().isRunning())
                services_.progress().cancel();
            else
                exchange.finish(ExchangeSlot::Outcome::Cancelled);
        }
        tell(text, link_texts::noticeCaption());
    });
}

void ControllerWiring::wireProgress()
{
    LinkSession& link = services_.link();
    ProgressState& progress = services_.progress();
    connect(&link, &LinkSession::scanStarted, this, [this, &progress](const QString& port, int range) {
        progress.begin();
        progress.setSerialConnect(port, range);
        showProgressSoon();
    });
    connect(&link, &LinkSession::scanProgress, this,
            [&progress](const QString& port, int range, int position) {
                // Positions are dropped once the progress state shows another operation, so a scan
                // report cannot overwrite it.
                if (progress.operation() != ProgressState::kSerialConnect)
                    return;
                progress.setSerialConnect(port, range);
                progress.setPosition(position);
            });
    connect(&link, &LinkSession::scanGaveUp, this, [&link, &progress] {
        if (progress.operation() == ProgressState::kSerialConnect)
            progress.reportFailure(connect_failure_text::advice(link.procedure().attempts()));
    });
    connect(&link, &LinkSession::connectTimeReadsRequested, this, [this] {
        services_.reads().startFullChain();
        showProgressSoon();
    });
    // Breaking off the search stops it; breaking off reads or transfers is the engine's business.
    connect(&progress, &ProgressState::cancelled, this, [&link, &progress] {
        // With the link already up, breaking off does not disconnect, even if the operation still
        // reads kSerialConnect.
        if (progress.operation() == ProgressState::kSerialConnect && !link.isConnected())
            link.disconnectFromController();
    });
}

void ControllerWiring::showProgressSoon()
{
    // Several requests in one turn of the event loop give one dialog: a scan start queues it, and
    // a read request right after it returns here because progressQueued_ is set.
    if (progressQueued_ || !progressDialog_ || progressDialog_->isVisible())
        return;
    progressQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before runModal(), which holds this handler for as long as the dialog is up;
        // further requests are then turned away by the isVisible() test. The visibility is tested
        // again because the dialog may have been shown since the timer was set.
        progressQueued_ = false;
        if (progressDialog_ && !progressDialog_->isVisible())
            progressDialog_->runModal();
    });
}
