#pragma once
#include <QMainWindow>

#include <memory>

class CTessaryView;
class TessaryPrompts;

// The fixed-size main window with the file and help menus.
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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showAbout();

    std::unique_ptr<TessaryPrompts> ownPrompts_;
    CTessaryView* view_;
};
