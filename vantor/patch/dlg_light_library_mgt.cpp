/*
 * Manages the fixture libraries in the controller's slots and the library files in a local folder,
 * and loads a chosen file into a slot. The slot names are kept in rows_, from which both the slot
 * table and the enabled state of the file items are derived. A load is planned and confirmed
 * first, then the file is checked, the name table is sent and the transfer started. When the model
 * reports new names, rows_ is rebuilt from them.
 */
#include "vantor/patch/dlg_light_library_mgt.h"

#include "common/gbk_text.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/user_prompts.h"
#include "vantor/patch/edit_grid.h"
#include "vantor/patch/library_rules.h"
#include "vantor/patch/patch_frames.h"
#include "vantor/patch/patch_texts.h"
#include "vantor/model/data_model.h"
#include "vantor/transfer/transfer_engine.h"
#include "vantor/transfer/transfer_paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {
// Waiting time passed along with each page of the slot name table.
constexpr int kPageIntervalMs = 400;
constexpr int kReadDelayMs = 150;
constexpr int kCommandDelayMs = 50;
// The file list shows names without this suffix; loadSelectedFile adds it to reach the file on
// disk.
const QString kDatSuffix = QStringLiteral(".dat");

std::vector<EditGrid::Column> slotColumns()
{
    return {{QStringLiteral("ID"), 40, EditGrid::Editor::None, 0}, {QStringLiteral("名称"), 220, EditGrid::Editor::None, 0}};
}
}  // namespace

CDlgLightLibraryMgt::CDlgLightLibraryMgt(PageContext& context, QWidget* parent)
    : CDlgBase(parent), context_(context), slots_(new EditGrid(slotColumns(), kSlots, this)), files_(new QListWidget(this))
{
    setWindowFlags(Qt::Widget);
    load_ = new QPushButton(QStringLiteral("<<"), this);
    readSlots_ = new QPushButton(QStringLiteral("刷新"), this);
    listFiles_ = new QPushButton(QStringLiteral("刷新"), this);
    deleteAll_ = new QPushButton(QStringLiteral("全部删除"), this);
    save_ = new QPushButton(QStringLiteral("保存"), this);
    openFolder_ = new QPushButton(patch_texts::openFolder(), this);
    folderPath_ = new QLabel(this);
    folderPath_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The opener is held in a member so that another can take its place. Its result counts: false
    // makes openLibraryFolder tell the user.
    openFolderWith_ = [](const QUrl& folder) { return QDesktopServices::openUrl(folder); };
    readSlots_->setToolTip(patch_texts::refreshSlotsTip());
    listFiles_->setToolTip(patch_texts::refreshFilesTip());
    openFolder_->setToolTip(patch_texts::openFolderTip());
    files_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both column widths from slotColumns plus 24 pixels to spare, 284 in all.
    slots_->setMinimumWidth(40 + 220 + 24);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* slotHead = new QHBoxLayout;
    slotHead->addWidget(new QLabel(QStringLiteral("已选灯库"), this));
    slotHead->addStretch(1);
    slotHead->addWidget(readSlots_);
    auto* fileHead = new QHBoxLayout;
    fileHead->addWidget(new QLabel(QStringLiteral("所有灯库文件"), this));
    fileHead->addStretch(1);
    fileHead->addWidget(listFiles_);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(load_);
    middle->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(deleteAll_);
    bottom->addWidget(save_);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(patch_texts::libraryFolderLabel(), this));
    bottom->addWidget(folderPath_, 1);
    bottom->addWidget(openFolder_);
    layout->addLayout(slotHead, 0, 0);
    layout->addLayout(fileHead, 0, 2);
    layout->addWidget(slots_, 1, 0);
    layout->addLayout(middle, 1, 1);
    layout->addWidget(files_, 1, 2);
    layout->addLayout(bottom, 2, 0, 1, 3);
    // Spare width is shared 3 to 2 between slots and files; the middle column with the load button
    // takes no share.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(2, 2);

    for (int row = 0; row < kSlots; ++row)
        slots_->setText(row, 0, QString::number(row + 1));
    // Must come before the row handler is connected, because this call fills rows_ and
    // slotRowClicked reads entries from it by row.
    showSlotTable();

    // By mouse or keyboard alike.
    connect(slots_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { slotRowClicked(current.row()); });
    connect(load_, &QPushButton::clicked, this, &CDlgLightLibraryMgt::loadSelectedFile);
    connect(listFiles_, &QPushButton::clicked, this, &CDlgLightLibraryMgt::listLibraryFiles);
    connect(openFolder_, &QPushButton::clicked, this, &CDlgLightLibraryMgt::openLibraryFolder);
    ensureLibraryFolder();
    // The program names its folder after building the pages; the folder is there once it runs.
    QTimer::singleShot(0, this, [this] { ensureLibraryFolder(); });
    connect(readSlots_, &QPushButton::clicked, this, [this] {
        context_.sender.send(libraryTableReadRequest(context_.link.modelCode()), kReadDelayMs);
    });
    connect(deleteAll_, &QPushButton::clicked, this, [this] {
        // No is preselected, so confirming by habit does not delete the libraries.
        if (!context_.prompts.ask(patch_texts::deleteAllLibrariesQuestion(), {}, UserPrompts::Preselected::No))
            return;
        context_.sender.send(patch_frames::libraryDeleteAll(context_.link.modelCode()), kCommandDelayMs);
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        const QByteArray frame = patch_frames::librarySave(context_.link.modelCode());
        // The frame is sent from the callback handed to runWait. The LibrarySaved handler at the
        // end of this constructor closes the wait when the controller answers.
        context_.prompts.runWait(patch_texts::prompt(), patch_texts::savingLibraries(),
                                 [this, frame] { context_.sender.send(frame, kCommandDelayMs); });
    });
    connect(&context_.link, &LinkStatus::connectedChanged, this, &CDlgLightLibraryMgt::updateEnabling);
    updateEnabling();

    ReceiveDispatcher& d = context_.dispatcher;
    connect(&context_.model, &CDataModel::libraryNamesChanged, this, &CDlgLightLibraryMgt::showSlotTable);
    d.addHandler(ReceiveRoute::LibrarySaved, this, [this](const QByteArray&) { context_.prompts.closeWait(); });
}

QString CDlgLightLibraryMgt::libraryFolder() const
{
    return transfer_paths::kindFolder(context_.transfer.programFolder(), TransferKind::LibrarySlotLoad);
}

// The label and its tooltip are updated first, so they show the path even if the folder cannot be
// made. Returns false while the program folder is unknown, creating nothing; otherwise true if the
// folder exists or could be created, missing parents included.
bool CDlgLightLibraryMgt::ensureLibraryFolder()
{
    const QString folder = libraryFolder();
    folderPath_->setText(QDir::toNativeSeparators(folder));
    folderPath_->setToolTip(QDir::toNativeSeparators(folder));
    if (context_.transfer.programFolder().isEmpty())
        return false;
    return QDir(folder).exists() || QDir().mkpath(folder);
}

void CDlgLightLibraryMgt::showEvent(QShowEvent* event)
{
    // The program folder may have been set or the directory removed since the page was last shown,
    // so both are looked at again.
    ensureLibraryFolder();
    CDlgBase::showEvent(event);
}

void CDlgLightLibraryMgt::openLibraryFolder()
{
    const QString folder = libraryFolder();
    // Failing to create the folder and failing to open it give different messages; the second is
    // possible only once the folder exists.
    if (!ensureLibraryFolder()) {
        context_.prompts.tell(patch_texts::folderNotCreated().arg(QDir::toNativeSeparators(folder)), patch_texts::prompt());
        return;
    }
    if (!openFolderWith_(QUrl::fromLocalFile(folder)))
        context_.prompts.tell(patch_texts::folderNotOpened().arg(QDir::toNativeSeparators(folder)), patch_texts::prompt());
}

void CDlgLightLibraryMgt::updateEnabling()
{
    const bool connected = context_.link.isConnected();
    // Only the buttons that talk to the controller depend on the link. Listing the files and
    // opening the folder work offline.
    connection_controls::enableWhenConnected({load_, readSlots_, deleteAll_, save_}, connected);
}

// Keeps rows_ at exactly kSlots entries, which the other methods rely on when they index it. If
// the model has 3 names, rows 0 to 2 take them and the rest become empty; names beyond kSlots are
// not shown.
void CDlgLightLibraryMgt::showSlotTable()
{
    const QStringList& names = context_.model.libraryNames();
    rows_.clear();
    for (int row = 0; row < kSlots; ++row)
        rows_ << (row < names.size() ? names.at(row) : QString());
    total_ = int(names.size());
    showRows();
}

void CDlgLightLibraryMgt::showRows()
{
    for (int row = 0; row < kSlots; ++row)
        slots_->setText(row, 1, rows_.at(row));
    refreshFileFlags();
}

// Rebuilds the enabled state of the whole file list from rows_, so it has to run after either the
// names or the files change. Only the enabled flag is switched; the other item flags are kept.
void CDlgLightLibraryMgt::refreshFileFlags()
{
    for (int i = 0; i < files_->count(); ++i) {
        QListWidgetItem* item = files_->item(i);
        const bool enabled = library_rules::fileEnabled(item->text(), rows_);
        item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
}

void CDlgLightLibraryMgt::listLibraryFiles()
{
    files_->clear();
    const QString folder = libraryFolder();
    // An empty path is not handed to mkpath, and the listing is still attempted, so the list
    // simply reflects what can be found.
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkpath(folder);
    for (const QString& name : library_rules::listLibraryFiles(folder))
        files_->addItem(name);
    // New items start out enabled, so the rule must be applied to them at once.
    refreshFileFlags();
}

// Lets the file held by the selected slot be chosen again while that slot is current. With A in
// slot 1 and B in slot 2, going from slot 1 to slot 2 disables A and enables B. Row -1, meaning no
// current row, only disables the previous slot's file.
void CDlgLightLibraryMgt::slotRowClicked(int row)
{
    if (row == lastClicked_)
        return;
    auto setItemsEnabled = [this](const QString& name, bool enabled) {
        // An empty slot names no file, so there is nothing to switch.
        if (name.isEmpty())
            return;
        for (QListWidgetItem* item : files_->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive))
            item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    };
    // The old row goes first: if both rows hold the same name, the file ends up enabled.
    if (lastClicked_ >= 0)
        setItemsEnabled(rows_.at(lastClicked_), false);
    if (row >= 0 && row < kSlots)
        setItemsEnabled(rows_.at(row), true);
    lastClicked_ = row;
    files_->viewport()->update();
}

// Runs from cheap checks to lasting effects: nothing is changed or sent until the name, the plan,
// the user and the file have all passed.
void CDlgLightLibraryMgt::loadSelectedFile()
{
    QListWidgetItem* item = files_->currentItem();
    // The current item need not be selected, and it can become disabled after it was chosen, so
    // both are tested.
    if (!item || !item->isSelected() || !(item->flags() & Qt::ItemIsEnabled) || item->text().isEmpty())
        return;
    const QString name = item->text();
    if (const std::optional<QString> problem = library_rules::slotNameProblem(name)) {
        context_.prompts.tell(*problem, patch_texts::prompt());
        return;
    }
    // The plan decides which row takes the file and how many names are sent. Its text is either
    // the reason for refusing or the question put to the user.
    const library_rules::LoadPlan plan = library_rules::planLoad(rows_, slots_->selectedRow(), name);
    if (plan.step == library_rules::LoadPlan::Step::Refuse) {
        context_.prompts.tell(plan.text, patch_texts::prompt());
        return;
    }
    if (!context_.prompts.ask(plan.text, patch_texts::prompt()))
        return;
    // The slot keeps its old name and contents unless the file can be read.
    QFile file(QDir(libraryFolder()).filePath(name + kDatSuffix));
    // Opened only as a test; an empty file is treated like an unreadable one. It is closed again
    // before the transfer, which is given just the name.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) {
        context_.prompts.tell(patch_texts::fileUnreadable(), patch_texts::prompt());
        return;
    }
    file.close();
    // rows_ has to hold the new name before sendSlotTable reads it. The names are handed to the
    // sender before the contents are started.
    rows_[plan.row] = name;
    showRows();
    sendSlotTable(plan.count);
    // Slots count from 1 here: plan row 4 is loaded as slot 5.
    const TransferEngine::StartOutcome outcome = context_.transfer.StartLibrarySlotLoad(plan.row + 1, name);
    if (outcome.result == TransferEngine::Start::FolderNotCreated)
        context_.prompts.tell(patch_texts::folderNotCreated().arg(outcome.folder), patch_texts::prompt());
    if (outcome.started())
        context_.prompts.runProgress();
}

// Sends the first count names, empty ones included, so that a name's position still tells its
// slot. A count of 3 sends rows 0 to 2; a larger count is capped at kSlots, the length of rows_.
void CDlgLightLibraryMgt::sendSlotTable(int count)
{
    std::vector<QByteArray> names;
    for (int row = 0; row < std::min(count, kSlots); ++row)
        names.push_back(gbk::encode(rows_.at(row)));
    for (const QByteArray& frame : libraryNamePages(context_.link.modelCode(), names))
        context_.sender.send(frame, kPageIntervalMs);
}
