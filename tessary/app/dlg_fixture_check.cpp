/*
 * Shows the given problems as rows and ends with a result code that tells the caller to cancel,
 * save or go to a channel. Rows are added in the order of problems_, so a row number is also an
 * index into it. Cancel is 0, the value of QDialog::Rejected, so closing the window or pressing
 * Escape counts as Cancel.
 */
#include "tessary/app/dlg_fixture_check.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "tessary/rules/fixture_check.h"

CDlgFixtureCheck::CDlgFixtureCheck(const QList<FixtureProblem>& problems, QWidget* parent)
    : CDlgBase(parent), problems_(problems)
{
    setWindowTitle(QStringLiteral("保存前检查"));
    const bool blocked = anyBlocksSaving(problems);
    auto* intro = new QLabel(blocked ? QStringLiteral("灯具定义有以下问题，修改后才能保存：")
                                     : QStringLiteral("灯具定义有以下问题："),
                             this);
    list_ = new QListWidget(this);
    for (const FixtureProblem& p : problems) {
        const QString where = p.channel > 0 ? QStringLiteral("通道%1").arg(p.channel) : QStringLiteral("灯具配置");
        auto* item = new QListWidgetItem(QStringLiteral("%1：%2").arg(where, p.text), list_);
        if (p.blocksSaving)
            item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical));
        else
            item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    // Preselects the first problem so that the default button works at once; with no problems the
    // list has no current row.
    list_->setCurrentRow(0);

    goTo_ = new QPushButton(QStringLiteral("转到通道"), this);
    goTo_->setDefault(true);
    saveAnyway_ = new QPushButton(QStringLiteral("仍然保存"), this);
    saveAnyway_->setVisible(!blocked);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(goTo_);
    buttons->addWidget(saveAnyway_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(520, 300);

    connect(goTo_, &QPushButton::clicked, this, &CDlgFixtureCheck::goToChosen);
    connect(list_, &QListWidget::itemActivated, this, &CDlgFixtureCheck::goToChosen);
    // Tested again besides hiding the button, because click() called from code works on a hidden
    // button too.
    connect(saveAnyway_, &QPushButton::clicked, this, [this, blocked] {
        if (!blocked)
            done(SaveAnyway);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(Cancel); });
}

void CDlgFixtureCheck::goToChosen()
{
    const int row = list_->currentRow();
    if (row < 0 || row >= problems_.size())
        return;
    // Set before done(), so the caller finds the channel when the dialog returns.
    chosenChannel_ = problems_[row].channel;
    done(GoToChannel);
}
