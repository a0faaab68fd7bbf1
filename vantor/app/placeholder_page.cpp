/*
 * Shows a page's name in large greyed letters with a fixed notice below it.
 */
#include "vantor/app/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& pageName, QWidget* parent) : CDlgBase(parent, Qt::Widget)
{
    setObjectName(pageName);
    auto* name = new QLabel(pageName, this);
    QFont font = name->font();
    // Scales the style's own size, so 10 points become 16.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    name->setFont(font);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    name->setEnabled(false);
    auto* notOffered = new QLabel(notOfferedText(), this);
    notOffered->setObjectName(QStringLiteral("notOffered"));
    notOffered->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    // Equal stretch with bottom and top alignment makes the two texts meet at mid-height.
    layout->addWidget(name, 1);
    layout->addWidget(notOffered, 1);
}

QString PlaceholderPage::notOfferedText()
{
    return QStringLiteral("本页面尚未提供");
}
