#include "tessary/app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include "tessary/app/qt_tessary_prompts.h"
#include "tessary/app/tessary_view.h"

namespace {

constexpr char kVersion[] = "1.0";

}  // namespace

CMainFrame::CMainFrame(TessaryPrompts* prompts, QWidget* parent) : QMainWindow(parent)
{
    if (!prompts) {
        ownPrompts_ = std::make_unique<QtTessaryPrompts>(this);
        prompts = ownPrompts_.get();
    }
    view_ = new CTessaryView(*prompts, this);
    setCentralWidget(view_);
    setWindowTitle(caption());
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(kWidth, kHeight);

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QAction* newAction = file->addAction(QStringLiteral("新建"), QKeySequence(Qt::CTRL | Qt::Key_N), view_, &CTessaryView::onFileNew);
    newAction->setObjectName(QStringLiteral("fileNew"));
    QAction* openAction = file->addAction(QStringLiteral("打开..."), QKeySequence(Qt::CTRL | Qt::Key_O), view_, &CTessaryView::onFileOpen);
    openAction->setObjectName(QStringLiteral("fileOpen"));
    QAction* saveAction = file->addAction(QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S), view_, [this] { view_->onFileSave(); });
    saveAction->setObjectName(QStringLiteral("fileSave"));
    file->addSeparator();
    file->addAction(QStringLiteral("Recent File"))->setEnabled(false);
    file->addSeparator();
    file->addAction(QStringLiteral("退出"), this, &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("关于 tessary(&A)..."), this, &CMainFrame::showAbout);
}

CMainFrame::~CMainFrame() = default;

QString CMainFrame::caption()
{
    return QStringLiteral("tessary %1").arg(QLatin1String(kVersion));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (view_->queryClose())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::showAbout()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("关于 tessary"),
                    QStringLiteral("tessary %1\n灯具库生成器").arg(QLatin1String(kVersion)), QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}
