#pragma once
#include <QMainWindow>

#include <memory>

class CTessaryView;
class QRect;
class TessaryPrompts;

// The fixed-size main window with the file and help menus; its title names the file being
// edited and its status line says when a save went through.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 725;
    static constexpr int kHeight = 490;

    // Without prompts the frame makes the real dialogs.
    explicit CMainFrame(TessaryPrompts* prompts = nullptr, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CTessaryView* view() const { return view_; }
    static QString caption();
    static QIcon programIcon();

    // Centres the window (frame included) on `available`, the screen's free area.
    void placeCentred(const QRect& available);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showAbout();
    void showCurrentFile(const QString& path);

    std::unique_ptr<TessaryPrompts> ownPrompts_;
    CTessaryView* view_;
};
