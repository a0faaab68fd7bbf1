/*
 * Lays out a small about box, with the program icon on the left and two lines of text beside it.
 */
#include "vantor/app/dlg_about_kelvo.h"

#include "vantor/app/program_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CDlgAboutKelvo::CDlgAboutKelvo(QWidget* parent) : CDlgBase(parent)
{
    setWindowTitle(QStringLiteral("关于"));

    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("Vantor 工作室"), this));
    texts->addWidget(new QLabel(QStringLiteral("娱乐房间灯光与设备配置软件"), this));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 28, 20);
    layout->setSpacing(16);
    layout->addWidget(icon);
    layout->addLayout(texts);
    // The size hint comes from the layout, so it is taken after both columns are in.
    setFixedSize(sizeHint());
}
