#pragma once
#include <QObject>
#include <QString>

#include <functional>

class CDlgProgress;
class CVantorView;
class ControllerServices;
class QWidget;

// Joins the main view to the controller: ribbon commands to the link session, the session's
// news to the ribbon, the pages, the progress dialog and the message boxes.
class ControllerWiring : public QObject {
    Q_OBJECT
public:
    ControllerWiring(CVantorView& view, ControllerServices& services, CDlgProgress& progressDialog,
                     QWidget* dialogParent);

    // Message boxes (text, caption); tests replace it.
    std::function<void(const QString& text, const QString& caption)> tell;
    CDlgProgress& progressDialog() { return *progressDialog_; }

private:
    void wireCommands();
    void wireSessionNews();
    void wireProgress();
    // Brings the one progress dialog up unless it is showing; the modal loop starts from the
    // event loop, never inside a handler of the link.
    void showProgressSoon();

    CVantorView& view_;
    ControllerServices& services_;
    CDlgProgress* progressDialog_;
    bool progressQueued_ = false;
};
