/*
 * Builds a dialog that runs no test itself: a read-only text area, four permanently disabled
 * buttons, a read-only rate field and a close button. Only the close button is connected, and it
 * ends the dialog through QDialog::accept. Numeric object names let a control be found by
 * identifier.
 */
#include "vantor/room/dlg_air_container_test.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CDlgAirContainerTest::CDlgAirContainerTest(QWidget* parent) : CDlgBase(parent)
{
    setWindowTitle(QStringLiteral("对话"));
    auto* layout = new QGridLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("1816"));
    text->setReadOnly(true);
    layout->addWidget(text, 0, 0, 1, 4);
    const std::pair<int, const char*> inactive[] = {{1817, "测试"}, {1818, "退出测试"}, {1820, "备份"}, {1822, "清空"}};
    int column = 0;
    // Each button takes the next column of row 1, so the four fill the width the text area spans
    // above them.
    for (const auto& [id, caption] : inactive) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::number(id));
        button->setEnabled(false);
        button->setToolTip(QStringLiteral("此功能不可用。"));
        layout->addWidget(button, 1, column++);
    }
    layout->addWidget(new QLabel(QStringLiteral("波特率:"), this), 2, 0);
    auto* rate = new QLineEdit(this);
    rate->setObjectName(QStringLiteral("1821"));
    rate->setReadOnly(true);
    layout->addWidget(rate, 2, 1);
    auto* close = new QPushButton(QStringLiteral("退出"), this);
    close->setObjectName(QStringLiteral("1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 2, 3);
}
