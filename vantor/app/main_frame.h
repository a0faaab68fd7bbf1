#pragma once

#include <QMainWindow>

struct PageContext;
class CDlgVenueRollout;
class CVantorView;
class QComboBox;
class QLabel;
class QSettings;
class RibbonBar;

// The main window: the ribbon above the view, a status bar below.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static QString caption();

    // `settings` holds the framework state (the visual look); it must outlive the frame.
    explicit CMainFrame(QSettings& settings, QWidget* parent = nullptr, PageContext* pages = nullptr);

    RibbonBar* ribbon() const { return ribbon_; }
    CVantorView* view() const { return view_; }

    // 模拟模式 in the title and the status bar while `roomFolder` is not empty.
    void showSimulationRoom(const QString& roomFolder);
    QLabel* simulationNote() const { return simulationNote_; }

    // Selects a visual look (205 to 219), applies it and stores it.
    void selectApplicationLook(int lookId);
    // Where the venue file lives (the program's folder).
    void setProgramFolder(const QString& folder) { venueRolloutFolder_ = folder; }
    // "网络配置" and the roll-out window ("批量下载").
    void editNetworkControllers();
    void showVenueRollout();
    CDlgVenueRollout* venueRollout() const { return rollout_; }

private:
    void applyLook(int lookId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildRibbon();
    void onCommand(int commandId);
    void showAbout();
    void attachAddressBox(QComboBox* box);

    QSettings& settings_;
    RibbonBar* ribbon_;
    CVantorView* view_;
    QLabel* simulationNote_;
    CDlgVenueRollout* rollout_ = nullptr;
    QString venueRolloutFolder_;
};
