/*
 * Declares the page that saves and loads configuration data, the controller's storage image and
 * grouped packages, and that starts a system format. Its widgets are looked up by number through
 * one map keyed by the Control identifiers. The connect state is handed in through setConnected(),
 * and the current date comes from a replaceable function. The page borrows its context and prompts
 * by reference, so both must outlive it, while the format exchange belongs to the page.
 */
#pragma once
#include "common/controller_protocol.h"
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/storage/system_format.h"
#include "vantor/transfer/transfer_kind.h"
#include "vantor/transfer/transfer_paths.h"

#include <QDate>

#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QLabel;
class QGroupBox;
class QRadioButton;
class QPushButton;
class UserPrompts;

// "备份还原": system configuration, the controller's storage image and format, and the
// advanced per-group backups.
class CDlgBackupRestore : public CDlgBase {
    Q_OBJECT
public:
    // Control identifiers of the page.
    enum Control {
        // The values are explicit and follow no sequence. A new control needs a number not yet in
        // use here, because two equal identifiers would share one key in controls_.
        IdSystemDataHeading = 1598,
        IdConfigLoad = 1371,
        IdSelectLights = 1436,
        IdSelectAirConditioner = 1435,
        IdSelectCentralControl = 1434,
        IdSelectAll = 1690,
        IdConfigBackup = 1372,
        IdStorageHeading = 1610,
        IdOpenDevice = 1611,
        IdCloseDevice = 1612,
        IdRestoreImage = 1614,
        IdBackupImage = 1615,
        IdFormat = 1609,
        IdAdvancedHeading = 1599,
        IdAdvancedToggle = 1373,
        IdLibraryGroup = 1600,
        IdLibraryLoad = 1378,
        IdLibraryBackup = 1377,
        IdFigureGroup = 1601,
        IdFigureLoad = 1383,
        IdFigureBackup = 1384,
        IdSceneGroup = 1602,
        IdSceneLoad = 1381,
        IdSceneBackup = 1382,
        IdRecordLoad = 1379,
        IdRecordBackup = 1380,
        IdSoundGroup = 1603,
        IdSoundLoad = 1543,
        IdSoundBackup = 1544,
        IdFileModeGroup = 1545,
        IdSinglePackage = 1439,
        IdSeveralFiles = 1440,
    };

    CDlgBackupRestore(PageContext& context, QWidget* parent = nullptr);
    ~CDlgBackupRestore() override;

    QWidget* control(int id) const;
    QAbstractButton* button(int id) const;

    // The main view's connect state changed: the data commands work only while connected.
    void setConnected(bool connected);
    bool advancedShown() const { return advancedShown_; }
    // Passing an empty function brings the system date back, since today() tests the function
    // before calling it.
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

private:
    // Bundles the settings of one data kind, so that onKindBackup() and onKindLoad() can serve
    // several kinds without a handler for each.
    struct KindCommand {
        TransferKind kind;
        int fileNo;
        int lastIndex;
        transfer_paths::PackageGroup group;
    };

    void buildControls();
    void connectServices();
    QPushButton* addButton(int id, const QString& text);
    QRadioButton* addOption(int id, const QString& text);
    QLabel* addLabel(int id, const QString& text);
    QGroupBox* addGroup(int id, const QString& text);

    void onConfigLoad();
    void onConfigBackup();
    void onKindBackup(const KindCommand& command);
    void onKindLoad(const KindCommand& command);
    void onOpenDevice();
    void onCloseDevice();
    void onRestoreImage();
    void onBackupImage();
    void onFormat();
    void toggleAdvanced();
    void applyAdvancedVisibility();

    bool singlePackageChosen() const;
    int configurationSelection() const;
    std::uint8_t modelCode() const;
    QDate today() const { return today_ ? today_() : QDate::currentDate(); }
    // Shows the folder message of a start that could not make its folder.
    void reportFolderFailure(const QString& folder, bool loading);
    void runUsbProgress(int operation);

    PageContext& context_;
    UserPrompts& dialogs_;
    // Owned by the page, but SystemFormat itself holds a reference to its frame sender, which must
    // therefore live at least as long.
    std::unique_ptr<SystemFormat> format_;
    // Holds plain pointers, so destroying the map does not delete the widgets.
    std::map<int, QWidget*> controls_;
    std::function<QDate()> today_;
    bool advancedShown_ = false;
};

// The page table's entry for "备份还原".
CDlgBase* makeBackupRestorePage(PageContext& context, QWidget* parent);
