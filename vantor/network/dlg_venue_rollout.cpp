/*
 * Loads one package into many rooms side by side and shows how each gets on. The room table comes
 * from the venue file and is saved back to it; startRollout() turns the ticked rows into a
 * VenueRollout, whose signals then write progress and results into those same rows. The finished
 * rollout is kept until the next start, because saveReport() and the button states draw on it.
 * While one is running, a second start and closing the window are both refused.
 */
#include "vantor/network/dlg_venue_rollout.h"

#include "common/program_folder.h"
#include "vantor/link/system_frames.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace {
// The constructor reads these keys and startRollout() writes them, so a changed key loses the
// choices users have stored.
const QString kParallelKey = QStringLiteral("RolloutParallel");
const QString kPackageKey = QStringLiteral("RolloutPackage");
const QString kBackupKey = QStringLiteral("RolloutBackupFirst");
}  // namespace

// An empty `folder` means the program folder. The room table lives there, the dated backups go
// below it, and the report dialog opens in it.
CDlgVenueRollout::CDlgVenueRollout(QSettings& settings, const QString& folder, QWidget* parent)
    : CDlgBase(parent), settings_(settings), folder_(folder.isEmpty() ? program_folder::path() : folder),
      table_(new QTableWidget(0, ColumnCount, this)), packagePath_(new QLineEdit(this)),
      backupFirst_(new QCheckBox(QStringLiteral("下载前先备份每个房间（备份到带日期的文件夹）"), this)),
      parallel_(new QSpinBox(this)), start_(new QPushButton(QStringLiteral("开始下载"), this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)), saveReport_(new QPushButton(QStringLiteral("保存报告..."), this)),
      status_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("批量下载"));
    // Replaces the dialog flags, which makes this an ordinary top-level window.
    setWindowFlags(Qt::Window);
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("下载"), QStringLiteral("房间"), QStringLiteral("端口或网络地址"), QStringLiteral("进度"), QStringLiteral("结果")});
    table_->horizontalHeader()->setSectionResizeMode(Result, QHeaderView::Stretch);
    table_->setColumnWidth(Chosen, 44);
    table_->setColumnWidth(Name, 120);
    table_->setColumnWidth(Port, 170);
    table_->setColumnWidth(Progress, 150);
    table_->verticalHeader()->setVisible(false);

    QString error;
    // `error` starts empty, so the status line shows either the reason given by load() or nothing.
    setRooms(venue_file::load(venuePath(), &error));
    status_->setText(error);

    // The range has to be set before the value: setValue() then forces a stored number that is too
    // large or too small into 1 to kMaxParallel.
    parallel_->setRange(1, VenueRollout::kMaxParallel);
    parallel_->setValue(settings_.value(kParallelKey, 4).toInt());
    packagePath_->setText(settings_.value(kPackageKey).toString());
    packagePath_->setPlaceholderText(QStringLiteral("选择要下载的配置包（.kvo）"));
    backupFirst_->setChecked(settings_.value(kBackupKey, true).toBool());

    auto* browse = new QPushButton(QStringLiteral("浏览..."), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择配置包"), packagePath_->text(),
                                                          QStringLiteral("配置包 (*.kvo)"));
        // The path is empty when the file dialog was cancelled; the package chosen before then
        // stays.
        if (!path.isEmpty())
            setPackagePath(path);
    });
    auto* addRoom = new QPushButton(QStringLiteral("添加房间"), this);
    auto* removeRoom = new QPushButton(QStringLiteral("删除房间"), this);
    auto* saveRooms = new QPushButton(QStringLiteral("保存房间表"), this);
    connect(addRoom, &QPushButton::clicked, this, [this] {
        // The suggested name counts the rows: with 3 in the table the new one is number 4. Editing
        // opens at the port, which has no suggestion and without which startRollout() passes the
        // room over.
        addRoomRow({QStringLiteral("包厢 %1").arg(table_->rowCount() + 1), QString()});
        table_->editItem(table_->item(table_->rowCount() - 1, Port));
    });
    connect(removeRoom, &QPushButton::clicked, this, [this] {
        // Each row once, highest first, so removing one does not shift those still to be removed.
        std::set<int, std::greater<>> rows;
        for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
            rows.insert(index.row());
        for (const int row : rows)
            table_->removeRow(row);
    });
    connect(saveRooms, &QPushButton::clicked, this, &CDlgVenueRollout::saveRooms);
    connect(start_, &QPushButton::clicked, this, [this] { startRollout(); });
    connect(cancel_, &QPushButton::clicked, this, &CDlgVenueRollout::cancelRollout);
    connect(saveReport_, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存报告"),
                                                          QDir(folder_).filePath(QStringLiteral("批量下载报告.txt")),
                                                          QStringLiteral("文本文件 (*.txt)"));
        if (!path.isEmpty()) {
            const QString problem = saveReport(path);
            status_->setText(problem.isEmpty() ? QStringLiteral("报告已保存：%1").arg(path) : problem);
        }
    });

    auto* packageRow = new QHBoxLayout;
    packageRow->addWidget(new QLabel(QStringLiteral("配置包:"), this));
    packageRow->addWidget(packagePath_, 1);
    packageRow->addWidget(browse);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(backupFirst_);
    optionsRow->addStretch();
    optionsRow->addWidget(new QLabel(QStringLiteral("同时下载:"), this));
    optionsRow->addWidget(parallel_);
    auto* roomButtons = new QHBoxLayout;
    roomButtons->addWidget(addRoom);
    roomButtons->addWidget(removeRoom);
    roomButtons->addWidget(saveRooms);
    roomButtons->addStretch();
    roomButtons->addWidget(start_);
    roomButtons->addWidget(cancel_);
    roomButtons->addWidget(saveReport_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(packageRow);
    layout->addLayout(optionsRow);
    layout->addWidget(table_, 1);
    layout->addLayout(roomButtons);
    layout->addWidget(status_);
    resize(760, 460);
    // Comes last because it needs the buttons and sets their first state: only the start button is
    // enabled until a rollout exists.
    updateButtons();
}

CDlgVenueRollout::~CDlgVenueRollout()
{
    // Covers a window destroyed without a close event, for example along with its parent. The
    // table still exists at this point, so handlers that cancel() may set off can still write to
    // it.
    if (rollout_)
        rollout_->cancel();
}

QString CDlgVenueRollout::venuePath() const
{
    return QDir(folder_).filePath(venue_file::fileName());
}

// Rows must be added through here. Other methods use the items of a row without a null check and
// cast its progress cell to QProgressBar, so every column has to be filled.
void CDlgVenueRollout::addRoomRow(const VenueRoom& room)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* chosen = new QTableWidgetItem;
    // Leaving out ItemIsEditable keeps the cell a mere tick box; new rooms start ticked.
    chosen->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    chosen->setCheckState(Qt::Checked);
    table_->setItem(row, Chosen, chosen);
    table_->setItem(row, Name, new QTableWidgetItem(room.name));
    table_->setItem(row, Port, new QTableWidgetItem(room.port));
    auto* bar = new QProgressBar(table_);
    bar->setRange(0, 100);
    bar->setValue(0);
    // The table takes ownership of the bar and deletes it with the row. This column has a widget
    // and no item.
    table_->setCellWidget(row, Progress, bar);
    auto* result = new QTableWidgetItem;
    result->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(row, Result, result);
}

QList<VenueRoom> CDlgVenueRollout::rooms() const
{
    QList<VenueRoom> out;
    // Rooms without a port are included, so a half-filled table can be saved and finished later.
    for (int row = 0; row < table_->rowCount(); ++row)
        out.append({table_->item(row, Name)->text().trimmed(), table_->item(row, Port)->text().trimmed()});
    return out;
}

void CDlgVenueRollout::setRooms(const QList<VenueRoom>& rooms)
{
    // Drops the old rows with their items and bars, so the list replaces the table and is not
    // added to it.
    table_->setRowCount(0);
    for (const VenueRoom& room : rooms)
        addRoomRow(room);
}

void CDlgVenueRollout::setPackagePath(const QString& path) { packagePath_->setText(path); }
void CDlgVenueRollout::setBackupFirst(bool on) { backupFirst_->setChecked(on); }
void CDlgVenueRollout::setParallel(int n) { parallel_->setValue(n); }
QString CDlgVenueRollout::statusText() const { return status_->text(); }

QString CDlgVenueRollout::saveRooms()
{
    // Saves all rooms, ticked or not. The ticks are not part of a VenueRoom and are not kept. The
    // return value is empty on success, otherwise the reason.
    const QString problem = venue_file::save(venuePath(), rooms());
    status_->setText(problem.isEmpty() ? QStringLiteral("房间表已保存：%1").arg(venuePath())
                                       : QStringLiteral("房间表保存失败：%1").arg(problem));
    return problem;
}

bool CDlgVenueRollout::startRollout(Scheduler* scheduler)
{
    // Must come before anything is changed: further down `rollout_` is replaced, which would
    // destroy a rollout that is still running.
    if (rollout_ && rollout_->isRunning())
        return false;
    const QString package = packagePath_->text().trimmed();
    // isFile() also turns down a path that names a folder.
    if (package.isEmpty() || !QFileInfo(package).isFile()) {
        status_->setText(QStringLiteral("请先选择要下载的配置包（.kvo）。"));
        return false;
    }
    QList<VenueRoom> chosen;
    // Maps a room's position in the rollout to its table row. If rows 0 and 2 of three are ticked,
    // this holds {0, 2}, and a signal for room 1 goes to row 2.
    std::vector<int> rows;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const VenueRoom room{table_->item(row, Name)->text().trimmed(), table_->item(row, Port)->text().trimmed()};
        auto* bar = static_cast<QProgressBar*>(table_->cellWidget(row, Progress));
        // Every row is reset, also those not taking part, so nothing from an earlier run can be
        // mistaken for a result of this one.
        bar->setValue(0);
        bar->setFormat(QStringLiteral("%p%"));
        table_->item(row, Result)->setText(QString());
        // A ticked room with no port is skipped without a message as long as another room can be
        // loaded.
        if (table_->item(row, Chosen)->checkState() != Qt::Checked || room.port.isEmpty())
            continue;
        chosen.append(room);
        rows.push_back(row);
    }
    if (chosen.isEmpty()) {
        status_->setText(QStringLiteral("请至少选择一个填好端口或网络地址的房间。"));
        return false;
    }
    // Reached only when the start goes ahead, so a refused start leaves the room file and the
    // stored choices alone.
    saveRooms();
    settings_.setValue(kParallelKey, parallel_->value());
    settings_.setValue(kPackageKey, package);
    settings_.setValue(kBackupKey, backupFirst_->isChecked());

    // Taken once and used for both the backup folder and the report, so the two carry the same
    // time.
    startedAt_ = QDateTime::currentDateTime();
    VenueRollout::Settings s;
    s.packagePath = package;
    s.parallel = parallel_->value();
    s.scheduler = scheduler;
    s.link.guard = system_frames::guardFromSetting(settings_.value(QStringLiteral("GuardValue")));
    // The setting says the opposite of the flag: when it is absent it counts as false, and whole
    // frame hand-over is on.
    s.link.wholeFrameHandOver = !settings_.value(QStringLiteral("SettleEveryBurst"), false).toBool();
    if (backupFirst_->isChecked())
        s.backupFolder = VenueRollout::datedBackupFolder(folder_, startedAt_);
    // Destroys the previous rollout and its results, so an unsaved report of the last run ends
    // here.
    rollout_ = std::make_unique<VenueRollout>(chosen, s);
    // `rows` is captured by value because the handler runs long after this function has returned.
    // The signals are connected before start(), so the first ones are not missed.
    connect(rollout_.get(), &VenueRollout::roomProgressed, this, [this, rows](int room, int percent, const QString& text) {
        auto* bar = static_cast<QProgressBar*>(table_->cellWidget(rows[size_t(room)], Progress));
        bar->setValue(percent);
        // QProgressBar replaces %p with the percentage, so the cell shows the step's text followed
        // by, say, 40%.
        bar->setFormat(text + QStringLiteral(" %p%"));
    });
    connect(rollout_.get(), &VenueRollout::roomFinished, this, [this, rows](int room, bool ok, const QString& text) {
        const int row = rows[size_t(room)];
        auto* bar = static_cast<QProgressBar*>(table_->cellWidget(row, Progress));
        // A failed room gets a dash in place of a percentage, and its bar stays where it stopped.
        // A successful one is set to 100 whatever the last progress signal said.
        bar->setFormat(ok ? QStringLiteral("%p%") : QStringLiteral("—"));
        if (ok)
            bar->setValue(100);
        QTableWidgetItem* result = table_->item(row, Result);
        // The cell shows the text on one line, with line breaks turned into spaces; the tooltip
        // keeps them.
        result->setText(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        result->setToolTip(text);
        result->setForeground(ok ? QColor(0, 120, 40) : QColor(180, 0, 0));
    });
    connect(rollout_.get(), &VenueRollout::allFinished, this, [this] {
        int done = 0;
        for (const auto& r : rollout_->results())
            done += r.ok ? 1 : 0;
        status_->setText(QStringLiteral("批量下载结束：完成 %1 / %2").arg(done).arg(rollout_->results().size()));
        updateButtons();
    });
    // Set before start(), so a closing message that arrives during that call is not overwritten by
    // this one.
    status_->setText(QStringLiteral("正在下载到 %1 个房间...").arg(chosen.size()));
    rollout_->start();
    updateButtons();
    return true;
}

void CDlgVenueRollout::cancelRollout()
{
    // The rollout is cancelled but not deleted, so its results can still go into a report.
    if (rollout_)
        rollout_->cancel();
    updateButtons();
}

QString CDlgVenueRollout::saveReport(const QString& path) const
{
    // Nothing was started yet, so there is nothing to report and no file is created. As in
    // saveRooms(), the returned text is empty on success.
    if (!rollout_)
        return QStringLiteral("还没有下载结果。");
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed save
    // leaves an older report intact. A write error also makes commit() fail, which is why write()
    // is not checked.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(rollout_->report(startedAt_).toUtf8());
    return file.commit() ? QString() : file.errorString();
}

void CDlgVenueRollout::updateButtons()
{
    // Gives three states: before the first start only start is enabled, during a run only cancel,
    // and afterwards start and save report. It must be called whenever a rollout starts or ends,
    // since nothing else updates the buttons.
    const bool running = rollout_ && rollout_->isRunning();
    start_->setEnabled(!running);
    cancel_->setEnabled(running);
    saveReport_->setEnabled(rollout_ && !running);
}

void CDlgVenueRollout::closeEvent(QCloseEvent* event)
{
    // Closing the window while rooms load would leave them without anyone watching.
    if (rollout_ && rollout_->isRunning()) {
        status_->setText(QStringLiteral("请先取消正在进行的下载。"));
        // Ignoring the event keeps the window open, with the status line telling the user to
        // cancel first.
        event->ignore();
        return;
    }
    event->accept();
}
