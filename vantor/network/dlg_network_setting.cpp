/*
 * Lets the user edit a list of network controllers in a two-column table, and accepts it only when
 * no row has a problem. The table widget is the only store: controllers() reads it afresh,
 * problem() checks that list row by row, and accept() either shows the message or closes. The
 * dialog saves nothing itself, so after a cancel the caller's list is as it was.
 */
#include "vantor/network/dlg_network_setting.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

CDlgNetworkSetting::CDlgNetworkSetting(const QList<NetworkController>& controllers, QWidget* parent)
    : CDlgBase(parent), table_(new QTableWidget(0, 2, this)), problemLabel_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("网络配置"));
    setModal(true);
    table_->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("地址（主机:端口）")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->verticalHeader()->setVisible(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const NetworkController& c : controllers)
        addRow(c);

    auto* note = new QLabel(QStringLiteral("串口服务器须支持 RFC 2217（远程设置波特率）。保存后，这些控制器列在“端   口:”中，"
                                           "排在串口之后。"),
                            this);
    note->setWordWrap(true);
    problemLabel_->setStyleSheet(QStringLiteral("color: #b00000;"));
    problemLabel_->setWordWrap(true);

    auto* add = new QPushButton(QStringLiteral("添加"), this);
    auto* remove = new QPushButton(QStringLiteral("删除"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        // addRow() appends, so the new row is the last one; it is opened for typing at its name.
        addRow();
        table_->setCurrentCell(table_->rowCount() - 1, 0);
        table_->editItem(table_->item(table_->rowCount() - 1, 0));
    });
    connect(remove, &QPushButton::clicked, this, &CDlgNetworkSetting::removeSelectedRows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // OK leads to the accept() below and so through the check, while Cancel closes whatever the
    // rows hold.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgNetworkSetting::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgNetworkSetting::reject);

    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(table_);
    layout->addLayout(rowButtons);
    layout->addWidget(problemLabel_);
    layout->addWidget(buttons);
    resize(460, 320);
}

// Both cells get an item even when the default, empty controller is added; the add button relies
// on that when it opens the name cell for editing.
void CDlgNetworkSetting::addRow(const NetworkController& controller)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(controller.name));
    table_->setItem(row, 1, new QTableWidgetItem(controller.address));
}

void CDlgNetworkSetting::removeSelectedRows()
{
    // Highest row first and each row once. A selected row yields an index for both of its columns,
    // and with rows 1 and 3 selected, removing 1 first would move 3 to 2.
    std::set<int, std::greater<>> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    for (const int row : rows)
        table_->removeRow(row);
}

QList<NetworkController> CDlgNetworkSetting::controllers() const
{
    QList<NetworkController> out;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto text = [&](int column) {
            const QTableWidgetItem* item = table_->item(row, column);
            return item ? item->text().trimmed() : QString();
        };
        // Blank rows are kept, so list positions match table rows and problem() can name the right
        // one.
        out.append({text(0), text(1)});
    }
    return out;
}

QString CDlgNetworkSetting::problem() const
{
    const QList<NetworkController> rows = controllers();
    for (int i = 0; i < rows.size(); ++i) {
        // Each row is checked together with the rows above it only: row 3 is given rows 1 and 2,
        // and row 1 an empty list.
        const QString p = network_controllers::problemWith(rows[i], rows.mid(0, i));
        // The message goes in last, so a percent sign with a digit inside it is not taken for a
        // placeholder.
        if (!p.isEmpty())
            return QStringLiteral("第 %1 行：%2").arg(i + 1).arg(p);
    }
    return {};
}

void CDlgNetworkSetting::accept()
{
    const QString p = problem();
    // Set before the test, so an empty result also clears the message of an earlier attempt.
    problemLabel_->setText(p);
    if (p.isEmpty())
        CDlgBase::accept();
}
