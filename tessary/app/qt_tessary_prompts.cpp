#include "tessary/app/qt_tessary_prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kFilter = QStringLiteral("文件 (*.dat)");

QString buttonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return QStringLiteral("是(&Y)");
    case QMessageBox::No: return QStringLiteral("否(&N)");
    case QMessageBox::Cancel: return QStringLiteral("取消");
    default: return QStringLiteral("确定");
    }
}

QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& caption,
                                   QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    for (QAbstractButton* b : box.buttons())
        b->setText(buttonText(box.standardButton(b)));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QString QtTessaryPrompts::chooseSaveFile()
{
    QFileDialog dialog(parent_, QString(), QString(), kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.selectFile(QStringLiteral("file.dat"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString QtTessaryPrompts::chooseOpenFile()
{
    return QFileDialog::getOpenFileName(parent_, QString(), QString(), kFilter);
}

bool QtTessaryPrompts::askYesNo(const QString& text, const QString& caption)
{
    return runBox(parent_, QMessageBox::Question, text, caption, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TessaryPrompts::Answer QtTessaryPrompts::askYesNoCancel(const QString& text, const QString& caption)
{
    switch (runBox(parent_, QMessageBox::Question, text, caption, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void QtTessaryPrompts::tell(const QString& text, const QString& caption)
{
    runBox(parent_, QMessageBox::Information, text, caption, QMessageBox::Ok);
}

int QtTessaryPrompts::runModal(QDialog& dialog)
{
    return dialog.exec();
}
