#pragma once
#include "vantor/network/venue_rollout.h"
#include "vantor/page/dlg_base.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QSpinBox;
class QTableWidget;

// "批量下载": the venue's rooms (name and serial port or network address, kept in the venue
// file), a configuration package and the rooms to load it into; each room runs on its own link,
// with its progress bar and its result; a report can be saved.
class CDlgVenueRollout : public CDlgBase {
    Q_OBJECT
public:
    enum Column { Chosen, Name, Port, Progress, Result, ColumnCount };

    // `folder`: the program's folder, where the venue file lives; empty: the program's folder.
    CDlgVenueRollout(QSettings& settings, const QString& folder, QWidget* parent = nullptr);
    ~CDlgVenueRollout() override;

    QList<VenueRoom> rooms() const;
    void setRooms(const QList<VenueRoom>& rooms);
    void setPackagePath(const QString& path);
    void setBackupFirst(bool on);
    void setParallel(int n);
    QString venuePath() const;
    // Empty on success, else the reason (also shown).
    QString saveRooms();
    // Starts with the chosen rooms; false (with the reason shown) when nothing can start.
    bool startRollout(Scheduler* scheduler = nullptr);
    void cancelRollout();
    // Empty on success, else the reason.
    QString saveReport(const QString& path) const;
    VenueRollout* rollout() const { return rollout_.get(); }
    QTableWidget* table() const { return table_; }
    QString statusText() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addRoomRow(const VenueRoom& room);
    void updateButtons();

    QSettings& settings_;
    QString folder_;
    QTableWidget* table_;
    QLineEdit* packagePath_;
    QCheckBox* backupFirst_;
    QSpinBox* parallel_;
    QPushButton* start_;
    QPushButton* cancel_;
    QPushButton* saveReport_;
    QLabel* status_;
    std::unique_ptr<VenueRollout> rollout_;
    QDateTime startedAt_;
};
