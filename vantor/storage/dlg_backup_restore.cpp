/*
 * Builds the backup and restore page and turns its buttons into file transfers with the
 * controller, USB image jobs and a system format. The transfer and image handlers gather answers
 * and paths first, then start the job, and open the modal progress dialog only if it started.
 * Controls live in a map keyed by id, which the tables, the enabling and the click wiring all look
 * up. During USB jobs the service's signals feed the shared ProgressState, whose cancel signal
 * runs back to the service.
 */
#include "vantor/storage/dlg_backup_restore.h"

#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/page/user_prompts.h"
#include "vantor/storage/usb_image_jobs.h"
#include "vantor/storage/usb_storage_service.h"
#include "vantor/storage/usb_storage_texts.h"
#include "vantor/transfer/exchange_slot.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/transfer_engine.h"

#include "controls/wheel_policy.h"

#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <cerrno>

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kBackupOverwriteQuestion = QStringLiteral("备份数据将覆盖原有文件，是否继续？");
const QString kLoadQuestion = QStringLiteral("下载配置将覆盖原有配置，是否确定下载？");
const QString kFormatQuestion = QStringLiteral("将要格式化控制器所有数据，是否继续?");
const QString kFormatCaption = QStringLiteral("系统格式化");
const QString kFormatMessage = QStringLiteral("正在进行系统格式化，请稍后...");
const QString kFolderNotCreated = QStringLiteral("创建文件夹%1失败。");
const QString kFolderNotFound = QStringLiteral("没有找到文件所在文件夹。");
const QString kImageFilter = QStringLiteral("文件 (*.bin)|*.bin");
const QString kConfigSaveFilter = QStringLiteral("文件 (*.kvo)|*.kvo");
const QString kConfigOpenFilter = QStringLiteral("系统配置文件 KVO File(*.kvo)|*.kvo");

// `arg` replaces both %1 marks, so the extension has to bring its own dot: ".bin" would give "文件
// (*.bin)|*.bin".
QString groupFilter(transfer_paths::PackageGroup group)
{
    const QString extension = transfer_paths::packageExtension(group);
    return QStringLiteral("文件 (*%1)|*%1").arg(extension);
}

// The data commands that follow the connect state; the figure buttons are not among them.
constexpr int kConnectedOnly[] = {
    CDlgBackupRestore::IdConfigLoad,   CDlgBackupRestore::IdConfigBackup,  CDlgBackupRestore::IdLibraryBackup,
    CDlgBackupRestore::IdLibraryLoad,  CDlgBackupRestore::IdRecordLoad,    CDlgBackupRestore::IdRecordBackup,
    CDlgBackupRestore::IdSceneLoad,    CDlgBackupRestore::IdSceneBackup,   CDlgBackupRestore::IdSoundLoad,
    CDlgBackupRestore::IdSoundBackup,  CDlgBackupRestore::IdSelectLights,  CDlgBackupRestore::IdSelectAirConditioner,
    CDlgBackupRestore::IdSelectCentralControl, CDlgBackupRestore::IdSelectAll,
    CDlgBackupRestore::IdSinglePackage, CDlgBackupRestore::IdSeveralFiles,
};

// What the "..." toggle shows and hides; its own heading stays.
constexpr int kAdvanced[] = {
    CDlgBackupRestore::IdLibraryBackup, CDlgBackupRestore::IdLibraryLoad, CDlgBackupRestore::IdRecordLoad,
    CDlgBackupRestore::IdRecordBackup,  CDlgBackupRestore::IdSceneLoad,   CDlgBackupRestore::IdSceneBackup,
    CDlgBackupRestore::IdFigureLoad,    CDlgBackupRestore::IdFigureBackup, CDlgBackupRestore::IdSoundLoad,
    CDlgBackupRestore::IdSoundBackup,   CDlgBackupRestore::IdFileModeGroup, CDlgBackupRestore::IdLibraryGroup,
    CDlgBackupRestore::IdFigureGroup,   CDlgBackupRestore::IdSceneGroup,  CDlgBackupRestore::IdSoundGroup,
    CDlgBackupRestore::IdSinglePackage, CDlgBackupRestore::IdSeveralFiles,
};

}  // namespace

CDlgBase* makeBackupRestorePage(PageContext& context, QWidget* parent)
{
    return new CDlgBackupRestore(context, parent);
}

CDlgBackupRestore::CDlgBackupRestore(PageContext& context, QWidget* parent)
    : CDlgBase(parent),
      context_(context),
      dialogs_(context.prompts),
      format_(std::make_unique<SystemFormat>(context.sender, context.guard))
{
    // The controls have to come first: setConnected() looks them up by id and dereferences the
    // result. The explicit setConnected() call sets the starting state, because the signal only
    // reports later changes.
    buildControls();
    connectServices();
    setConnected(context.link.isConnected());
    connect(&context.link, &LinkStatus::connectedChanged, this, &CDlgBackupRestore::setConnected);
    wheel_policy::applyTo(this);
}

CDlgBackupRestore::~CDlgBackupRestore() = default;

// Gives null for an id that was never registered. The loops over kConnectedOnly and kAdvanced use
// the result unchecked, so an id added to those tables also needs a control in buildControls().
QWidget* CDlgBackupRestore::control(int id) const
{
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// Covers push buttons and radio buttons alike; the id of a label or group box gives null, since
// the cast fails.
QAbstractButton* CDlgBackupRestore::button(int id) const
{
    return qobject_cast<QAbstractButton*>(control(id));
}

QPushButton* CDlgBackupRestore::addButton(int id, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setMinimumHeight(28);
    button->setMinimumWidth(120);
    // Enter in a page must never start a transfer.
    button->setAutoDefault(false);
    controls_[id] = button;
    return button;
}

QRadioButton* CDlgBackupRestore::addOption(int id, const QString& text)
{
    auto* option = new QRadioButton(text, this);
    controls_[id] = option;
    return option;
}

QLabel* CDlgBackupRestore::addLabel(int id, const QString& text)
{
    auto* label = new QLabel(text, this);
    // Starts from the label's own font, so only the weight changes and family and size stay.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    controls_[id] = label;
    return label;
}

QGroupBox* CDlgBackupRestore::addGroup(int id, const QString& text)
{
    auto* group = new QGroupBox(text, this);
    controls_[id] = group;
    return group;
}

// Works in a fixed order: first the controls and layouts, then the button groups, the default
// choices, the visibility and the click handlers. The later parts find their controls by id, so a
// control must be added before the part that uses it.
void CDlgBackupRestore::buildControls()
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 16, 24, 16);
    page->setSpacing(10);

    // System configuration.
    page->addWidget(addLabel(IdSystemDataHeading, QStringLiteral("系统数据")));
    auto* config = new QGridLayout;
    config->addWidget(addButton(IdConfigLoad, QStringLiteral("加载配置")), 0, 0);
    auto* selection = new QHBoxLayout;
    selection->addWidget(addOption(IdSelectLights, QStringLiteral("灯光")));
    selection->addWidget(addOption(IdSelectAirConditioner, QStringLiteral("空调")));
    selection->addWidget(addOption(IdSelectCentralControl, QStringLiteral("中控")));
    selection->addWidget(addOption(IdSelectAll, QStringLiteral("全部")));
    selection->addStretch();
    config->addLayout(selection, 0, 1);
    config->addWidget(addButton(IdConfigBackup, QStringLiteral("备份配置")), 1, 0);
    config->addWidget(new QLabel(QStringLiteral("全部"), this), 1, 1);
    config->setColumnStretch(1, 1);
    page->addLayout(config);

    // Controller storage.
    page->addWidget(addLabel(IdStorageHeading, QStringLiteral("效果灯数据")));
    auto* storage = new QGridLayout;
    storage->addWidget(addButton(IdOpenDevice, QStringLiteral("打开设备")), 0, 0);
    storage->addWidget(addButton(IdCloseDevice, QStringLiteral("关闭设备")), 0, 1);
    storage->addWidget(addButton(IdRestoreImage, QStringLiteral("还原数据到控制器")), 1, 0);
    storage->addWidget(addButton(IdBackupImage, QStringLiteral("备份控制器设备数据")), 1, 1);
    storage->addWidget(addButton(IdFormat, QStringLiteral("系统格式化")), 2, 0);
    storage->setColumnStretch(2, 1);
    page->addLayout(storage);

    // Advanced per-group backups.
    auto* advancedHeading = new QHBoxLayout;
    advancedHeading->addWidget(addLabel(IdAdvancedHeading, QStringLiteral("高级备份还原")));
    QPushButton* toggle = addButton(IdAdvancedToggle, QStringLiteral("..."));
    toggle->setFixedWidth(36);
    toggle->setToolTip(QStringLiteral("显示或隐藏高级备份还原"));
    advancedHeading->addWidget(toggle);
    advancedHeading->addStretch();
    page->addLayout(advancedHeading);

    // Adds one load/backup row to a group box and creates the box's grid on first use, so calling
    // it again for the same box appends a row. The scene box gets two rows this way.
    auto pair = [this](QGroupBox* group, int loadId, const QString& load, int backupId, const QString& backup) {
        auto* layout = qobject_cast<QGridLayout*>(group->layout());
        if (!layout)
            layout = new QGridLayout(group);
        // An empty QGridLayout already reports one row, hence the correction: the first pair gets
        // 1 - 1 = 0, and the second, with two widgets present, gets row 1.
        const int row = layout->rowCount() - (layout->count() == 0 ? 1 : 0);
        layout->addWidget(addButton(loadId, load), row, 0);
        layout->addWidget(addButton(backupId, backup), row, 1);
    };
    auto* advanced = new QGridLayout;
    QGroupBox* library = addGroup(IdLibraryGroup, QStringLiteral("灯库"));
    pair(library, IdLibraryLoad, QStringLiteral("加载灯库数据"), IdLibraryBackup, QStringLiteral("备份灯库数据"));
    QGroupBox* figures = addGroup(IdFigureGroup, QStringLiteral("图形数据"));
    pair(figures, IdFigureLoad, QStringLiteral("加载图形数据"), IdFigureBackup, QStringLiteral("备份图形数据"));
    QGroupBox* scene = addGroup(IdSceneGroup, QStringLiteral("场景效果灯"));
    pair(scene, IdSceneLoad, QStringLiteral("加载效果灯数据"), IdSceneBackup, QStringLiteral("备份效果灯数据"));
    pair(scene, IdRecordLoad, QStringLiteral("加载录制数据"), IdRecordBackup, QStringLiteral("备份录制数据"));
    QGroupBox* sound = addGroup(IdSoundGroup, QStringLiteral("声控效果灯"));
    pair(sound, IdSoundLoad, QStringLiteral("加载效果灯数据"), IdSoundBackup, QStringLiteral("备份效果灯数据"));
    QGroupBox* fileMode = addGroup(IdFileModeGroup, QStringLiteral("效果灯文件"));
    auto* modes = new QHBoxLayout(fileMode);
    modes->addWidget(addOption(IdSinglePackage, QStringLiteral("单个")));
    modes->addWidget(addOption(IdSeveralFiles, QStringLiteral("多个")));
    advanced->addWidget(library, 0, 0);
    advanced->addWidget(figures, 0, 1);
    advanced->addWidget(scene, 1, 0);
    advanced->addWidget(sound, 1, 1);
    advanced->addWidget(fileMode, 2, 0);
    page->addLayout(advanced);
    page->addStretch();

    // The load selection and the file mode are two separate choices.
    auto* selectionGroup = new QButtonGroup(this);
    for (int id : {IdSelectLights, IdSelectAirConditioner, IdSelectCentralControl, IdSelectAll})
        selectionGroup->addButton(button(id), id);
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(button(IdSinglePackage), IdSinglePackage);
    modeGroup->addButton(button(IdSeveralFiles), IdSeveralFiles);
    // Both groups need a starting choice. With neither mode button checked, singlePackageChosen()
    // would return false and the page would act as if several files were wanted.
    button(IdSelectLights)->setChecked(true);
    button(IdSinglePackage)->setChecked(true);
    applyAdvancedVisibility();

    auto onClick = [this](int id, auto handler) {
        connect(button(id), &QAbstractButton::clicked, this, handler);
    };
    onClick(IdConfigLoad, [this] { onConfigLoad(); });
    onClick(IdConfigBackup, [this] { onConfigBackup(); });
    onClick(IdOpenDevice, [this] { onOpenDevice(); });
    onClick(IdCloseDevice, [this] { onCloseDevice(); });
    onClick(IdRestoreImage, [this] { onRestoreImage(); });
    onClick(IdBackupImage, [this] { onBackupImage(); });
    onClick(IdFormat, [this] { onFormat(); });
    onClick(IdAdvancedToggle, [this] { toggleAdvanced(); });

    using G = transfer_paths::PackageGroup;
    using K = TransferKind;
    // Each row ties a button to the command its handler passes on to the transfer engine. The
    // backup table below carries the same numbers and package group for the matching data, so a
    // change to one table usually concerns the other.
    const std::pair<int, KindCommand> loads[] = {
        {IdLibraryLoad, {K::LibraryLoad, 3, 20, G::Library}},
        {IdSceneLoad, {K::LampGroupConfigLoad, 2, 1, G::SceneEffect}},
        {IdRecordLoad, {K::RecordLoad, 20, 16, G::Recording}},
        {IdSoundLoad, {K::SoundEffectLoad, 33, 10, G::SoundEffect}},
        {IdFigureLoad, {K::SceneFigureLoad, 18, 1, G::Figure}},
    };
    const std::pair<int, KindCommand> backups[] = {
        {IdLibraryBackup, {K::LibraryBackup, 3, 20, G::Library}},
        {IdSceneBackup, {K::LampGroupConfigBackup, 2, 1, G::SceneEffect}},
        {IdRecordBackup, {K::RecordBackup, 20, 16, G::Recording}},
        {IdSoundBackup, {K::SoundEffectBackup, 33, 10, G::SoundEffect}},
        {IdFigureBackup, {K::SceneFigureBackup, 18, 1, G::Figure}},
    };
    // The init-capture copies the command into the handler. The tables are local arrays that are
    // gone when this function returns, long before a click, so a reference into them would dangle.
    for (const auto& [id, command] : loads)
        onClick(id, [this, command = command] { onKindLoad(command); });
    for (const auto& [id, command] : backups)
        onClick(id, [this, command = command] { onKindBackup(command); });
}

// Joins the services to the page's dialogs: the format answer closes the wait dialog, USB signals
// drive the progress state, and a cancelled progress stops the USB job. Called once from the
// constructor, as a second call would connect everything twice.
void CDlgBackupRestore::connectServices()
{
    // Registered before the check for a USB service, so the format also gets its answer on a page
    // that has none.
    context_.dispatcher.addHandler(ReceiveRoute::FormatFinished, this,
                                   [this](const QByteArray&) { format_->formatFinished(); });
    format_->setOnFinished([this] { dialogs_.closeWait(); });
    UsbStorageService* usb = context_.usb;
    ProgressState* progress = &context_.exchange.progress();
    if (!usb)
        return;
    // Reports a close that had to wait for a running job; onCloseDevice() stays silent in that
    // case.
    connect(usb, &UsbStorageService::deviceClosed, this, [this](bool ok) {
        dialogs_.tell(ok ? usb_texts::kCloseDone : usb_texts::kCloseFailed, usb_texts::kCaption);
    });
    // The progress dialog is modal, so a refused job has to end the progress and close that dialog
    // before the reason is shown. Otherwise the user would be left with a dialog for a job that is
    // not running.
    connect(usb, &UsbStorageService::refused, this, [this, progress](const QString& reason) {
        if (progress)
            progress->cancel();
        dialogs_.closeProgress();
        dialogs_.tell(reason, usb_texts::kCaption);
    });
    if (!progress)
        return;
    connect(usb, &UsbStorageService::operationChanged, progress, &ProgressState::setOperation);
    // The progress dialog has one line for both: the exit notes go where the user reads them.
    connect(usb, &UsbStorageService::captionChanged, progress, &ProgressState::setMessage);
    connect(usb, &UsbStorageService::messageChanged, progress, &ProgressState::setMessage);
    connect(usb, &UsbStorageService::rangeChanged, progress, &ProgressState::setRange);
    connect(usb, &UsbStorageService::positionChanged, progress, &ProgressState::setPosition);
    connect(usb, &UsbStorageService::finished, progress, &ProgressState::reportResult);
    // The one connection that runs the other way, from the progress state back to the service.
    connect(progress, &ProgressState::cancelled, usb, &UsbStorageService::cancel);
}

// Serves as the slot for connection changes and is also called directly by the constructor.
// Controls outside kConnectedOnly, such as the USB device buttons and the format button, keep
// their state.
void CDlgBackupRestore::setConnected(bool connected)
{
    for (int id : kConnectedOnly)
        control(id)->setEnabled(connected);
}

void CDlgBackupRestore::toggleAdvanced()
{
    advancedShown_ = !advancedShown_;
    applyAdvancedVisibility();
}

// Sets each listed control from the flag instead of flipping it, so repeated calls do no harm and
// buildControls() can use it for the first state.
void CDlgBackupRestore::applyAdvancedVisibility()
{
    for (int id : kAdvanced)
        control(id)->setVisible(advancedShown_);
}

bool CDlgBackupRestore::singlePackageChosen() const
{
    return button(IdSinglePackage)->isChecked();
}

// Returns the position of the checked button, not its id: lights 0, air conditioner 1, central
// control 2, everything 3. That position goes to StartConfigLoad(), so the order of `ids` is part
// of the call's meaning. With nothing checked the result is 0, the same as lights.
int CDlgBackupRestore::configurationSelection() const
{
    const int ids[] = {IdSelectLights, IdSelectAirConditioner, IdSelectCentralControl, IdSelectAll};
    for (int i = 0; i < 4; ++i) {
        if (button(ids[i])->isChecked())
            return i;
    }
    return 0;
}

std::uint8_t CDlgBackupRestore::modelCode() const
{
    return context_.link.modelCode();
}

// A load gets a second message after the first, since a folder that could not be created also
// means there are no files to load from.
void CDlgBackupRestore::reportFolderFailure(const QString& folder, bool loading)
{
    dialogs_.tell(kFolderNotCreated.arg(folder), kPrompt);
    if (loading)
        dialogs_.tell(kFolderNotFound, kPrompt);
}

void CDlgBackupRestore::onConfigLoad()
{
    // Declining the question or leaving the file dialog without a path ends the load before
    // anything has been sent to the transfer engine.
    if (!dialogs_.ask(kLoadQuestion))
        return;
    const QString path = dialogs_.chooseOpenFile(kConfigOpenFilter, QStringLiteral(".kvo"));
    if (path.isEmpty())
        return;
    // The dialog is modal and waits for a running transfer, so it opens only when one has started.
    if (context_.transfer.StartConfigLoad(path, configurationSelection()).started())
        dialogs_.runProgress();
}

void CDlgBackupRestore::onConfigBackup()
{
    // The suggested name is built from the controller's model code and today's date; the user can
    // still change it in the dialog.
    const QString name = transfer_paths::defaultConfigPackageName(modelCode(), today());
    const QString path = dialogs_.chooseSaveFile(kConfigSaveFilter, name);
    if (path.isEmpty())
        return;
    if (context_.transfer.StartConfigBackup(path).started())
        dialogs_.runProgress();
}

// Runs in one of two ways. As a package, the user picks a file and its path goes to the engine. As
// several files, `path` stays empty, and the overwrite question takes the place of the file
// dialog.
void CDlgBackupRestore::onKindBackup(const KindCommand& command)
{
    // Library and figure data exist only as packages here, so the file mode is ignored for them: a
    // library backup with several files chosen still asks for one package path.
    const bool packageOnly = command.kind == TransferKind::LibraryBackup || command.kind == TransferKind::SceneFigureBackup;
    const bool package = packageOnly || singlePackageChosen();
    QString path;
    if (package) {
        path = dialogs_.chooseSaveFile(groupFilter(command.group),
                                        transfer_paths::defaultPackageName(command.group, modelCode(), today()));
        if (path.isEmpty())
            return;
    } else if (!dialogs_.ask(kBackupOverwriteQuestion)) {
        return;
    }
    const auto outcome = context_.transfer.StartKindBackup(command.kind, command.fileNo, command.lastIndex, package, path);
    // A folder that could not be created is the only start result that gets a message here; any
    // other result that is not a start ends without one.
    if (outcome.result == TransferEngine::Start::FolderNotCreated)
        reportFolderFailure(outcome.folder, false);
    if (outcome.started())
        dialogs_.runProgress();
}

// Differs from the backup in that the overwrite question comes in both modes, because a load
// replaces data on the controller either way. Only the package mode then asks for a file.
void CDlgBackupRestore::onKindLoad(const KindCommand& command)
{
    const bool packageOnly = command.kind == TransferKind::LibraryLoad || command.kind == TransferKind::SceneFigureLoad;
    const bool package = packageOnly || singlePackageChosen();
    if (!dialogs_.ask(kLoadQuestion))
        return;
    QString path;
    if (package) {
        path = dialogs_.chooseOpenFile(groupFilter(command.group), transfer_paths::packageExtension(command.group));
        if (path.isEmpty())
            return;
    }
    const auto outcome = context_.transfer.StartKindLoad(command.kind, command.fileNo, command.lastIndex, package, path);
    // Passing true adds the message that the folder holding the files was not found.
    if (outcome.result == TransferEngine::Start::FolderNotCreated)
        reportFolderFailure(outcome.folder, true);
    if (outcome.started())
        dialogs_.runProgress();
}

void CDlgBackupRestore::onOpenDevice()
{
    if (!context_.usb)
        return;
    // The result of opening is turned into text whatever it is, so the user gets a message on
    // success as well as on failure.
    dialogs_.tell(usb_texts::openMessage(context_.usb->openDevice()), usb_texts::kCaption);
}

// Closing can finish at once or be put off until the running job ends. The first three results are
// reported here, and the last is left to the deviceClosed() handler in connectServices(), so the
// user is not told of a close that has not happened yet.
void CDlgBackupRestore::onCloseDevice()
{
    if (!context_.usb)
        return;
    switch (context_.usb->closeDevice()) {
    case UsbStorageService::CloseResult::Closed:
        dialogs_.tell(usb_texts::kCloseDone, usb_texts::kCaption);
        break;
    case UsbStorageService::CloseResult::Failed:
        dialogs_.tell(usb_texts::kCloseFailed, usb_texts::kCaption);
        break;
    case UsbStorageService::CloseResult::NoneOpen:
        dialogs_.tell(usb_texts::kNoneOpen, usb_texts::kCaption);
        break;
    case UsbStorageService::CloseResult::AfterCurrentJob:
        break;  // deviceClosed() reports
    }
}

// Called only after a job has started. The operation is set and the state begun before the dialog
// opens, because runProgress() is modal and nothing after it would run until the dialog closes.
void CDlgBackupRestore::runUsbProgress(int operation)
{
    ProgressState& progress = context_.exchange.progress();
    progress.setOperation(operation);
    progress.begin();
    dialogs_.runProgress();
}

void CDlgBackupRestore::onRestoreImage()
{
    // The device is checked before the file dialog, so nobody picks an image only to learn that no
    // device is open.
    UsbStorageService* usb = context_.usb;
    if (!usb || !usb->isDeviceOpen()) {
        dialogs_.tell(usb_texts::kOpenDeviceFirst, usb_texts::kCaption);
        return;
    }
    const QString path = dialogs_.chooseOpenFile(kImageFilter, QStringLiteral(".bin"));
    if (path.isEmpty())
        return;
    auto image = std::make_unique<QFile>(path);
    if (!image->open(QIODevice::ReadOnly)) {
        dialogs_.tell(usb_texts::kLoadFileFailed, usb_texts::kCaption);
        return;
    }
    // An empty image is turned away before the job starts, since a restore begins with the erase
    // operation and there would be nothing to write afterwards.
    if (image->size() == 0) {
        dialogs_.tell(usb_texts::kImageEmpty, usb_texts::kCaption);
        return;
    }
    // The open file moves into the service, so `image` must not be used after this call. The
    // display starts with the erase operation; later ones arrive through operationChanged.
    if (usb->startRestore(std::move(image)) == UsbStorageService::StartResult::Started)
        runUsbProgress(usb_operation::kErase);
}

void CDlgBackupRestore::onBackupImage()
{
    UsbStorageService* usb = context_.usb;
    if (!usb || !usb->isDeviceOpen()) {
        dialogs_.tell(usb_texts::kOpenDeviceFirst, usb_texts::kCaption);
        return;
    }
    const QString path = dialogs_.chooseSaveFile(kImageFilter, QString());
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a backup
    // that breaks off before then leaves an existing image as it was.
    auto image = std::make_unique<QSaveFile>(path);
    // Cleared first, so that the number shown on failure comes from this open and not from an
    // earlier call; 0 means the open failed without setting errno.
    errno = 0;
    if (!image->open(QIODevice::WriteOnly)) {
        dialogs_.tell(QString::asprintf("%ld", long(errno)), usb_texts::kCaption);
        return;
    }
    if (usb->startBackup(std::move(image)) == UsbStorageService::StartResult::Started)
        runUsbProgress(usb_operation::kBackup);
}

void CDlgBackupRestore::onFormat()
{
    // No is the preselected answer, so pressing Enter without reading does not wipe the
    // controller.
    if (!dialogs_.ask(kFormatQuestion, {}, UserPrompts::Preselected::No))
        return;
    // Armed before the command leaves, so a quick answer still closes the dialog.
    dialogs_.runWait(kFormatCaption, kFormatMessage, [this] { format_->start(modelCode()); });
    // Reached once the wait dialog has closed, whether through the controller's answer or by the
    // user. In the second case the format is still pending, and this drops it.
    format_->abandon();
}
