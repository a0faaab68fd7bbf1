/*
 * Builds a fixed dialog with a label, four short boxes and three disabled buttons per step. The
 * rows are connected to nothing, so text typed into them is neither read nor kept, and closing is
 * the one action with an effect.
 */
#include "vantor/central/dlg_multi_code_setting.h"


#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgMultiCodeSetting::CDlgMultiCodeSetting(QWidget* parent) : CDlgBase(parent)
{
    setWindowTitle(QStringLiteral("功放红外多码模式"));
    // The list order is the row order, from the highest step down to the lowest, and its size sets
    // the number of rows.
    const QStringList steps{QStringLiteral("升调+5："), QStringLiteral("升调+4："), QStringLiteral("升调+3："),
                            QStringLiteral("升调+2："), QStringLiteral("升调+1："), QStringLiteral("平  调："),
                            QStringLiteral("降调-1:"),  QStringLiteral("降调-2："), QStringLiteral("降调-3："),
                            QStringLiteral("降调-4："), QStringLiteral("降调-5：")};
    auto* grid = new QGridLayout;
    const QString notOffered = QStringLiteral("控制器没有提供多码的读写，此按钮没有功能。");
    for (int r = 0; r < steps.size(); ++r) {
        grid->addWidget(new QLabel(steps.at(r), this), r, 0);
        for (int b = 0; b < 4; ++b) {
            auto* box = new QLineEdit(this);
            box->setMaxLength(2);
            box->setFixedWidth(34);
            grid->addWidget(box, r, 1 + b);
        }
        const QString captions[] = {QStringLiteral("学习"), QStringLiteral("写入"), QStringLiteral("擦除")};
        for (int c = 0; c < 3; ++c) {
            auto* button = new QPushButton(captions[c], this);
            // Disabled for good; the tooltip tells the user why.
            button->setEnabled(false);
            button->setToolTip(notOffered);
            // Column 0 is the label and 1 to 4 are the boxes, so the buttons start at 5.
            grid->addWidget(button, r, 5 + c);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    // A Close button has the reject role, so pressing it emits rejected and not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // The grid was made without a parent; adding it here gives it an owner.
    layout->addLayout(grid);
    layout->addWidget(buttons);
}
