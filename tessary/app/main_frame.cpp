/*
 * Sets up the fixed-size main window around one view and turns its menus into calls on that view,
 * which does the file work itself. News comes back by signal: currentFileChanged rewrites the
 * title and saved puts the path in the status line. Both the menu's last file entry and the title
 * bar end in closeEvent, where the view decides whether the window may go.
 */
#include "tessary/app/main_frame.h"

#include "controls/program_icons.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>

#include "controls/prompt_boxes.h"
#include "controls/tile_icon.h"
#include "tessary/app/qt_tessary_prompts.h"
#include "tessary/app/tessary_view.h"
#include "tessary/rules/document_rules.h"

namespace {

constexpr char kVersion[] = "1.0";

}  // namespace

CMainFrame::CMainFrame(TessaryPrompts* prompts, QWidget* parent) : QMainWindow(parent)
{
    // The prompts must exist before the view, which is built on a reference to them. An object
    // passed in stays the caller's and has to outlive the view. One made here is a member, so it
    // is destroyed before Qt deletes the child view; the view's destruction must not use it.
    if (!prompts) {
        ownPrompts_ = std::make_unique<QtTessaryPrompts>(this);
        prompts = ownPrompts_.get();
    }
    view_ = new CTessaryView(*prompts, this);
    setCentralWidget(view_);
    setWindowTitle(caption());
    setWindowIcon(programIcon());
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(kWidth, kHeight);

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QAction* newAction = file->addAction(QStringLiteral("新建"), QKeySequence(Qt::CTRL | Qt::Key_N), view_, &CTessaryView::onFileNew);
    newAction->setObjectName(QStringLiteral("fileNew"));
    QAction* openAction = file->addAction(QStringLiteral("打开..."), QKeySequence(Qt::CTRL | Qt::Key_O), view_, &CTessaryView::onFileOpen);
    openAction->setObjectName(QStringLiteral("fileOpen"));
    QAction* saveAction = file->addAction(QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S), view_, [this] { view_->onFileSave(); });
    saveAction->setObjectName(QStringLiteral("fileSave"));
    QAction* saveAsAction = file->addAction(QStringLiteral("另存为..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), view_,
                                            [this] { view_->onFileSaveAs(); });
    saveAsAction->setObjectName(QStringLiteral("fileSaveAs"));
    file->addSeparator();
    QAction* recent = file->addAction(QStringLiteral("最近的文件"));
    recent->setObjectName(QStringLiteral("recentFiles"));
    recent->setEnabled(false);
    file->addSeparator();
    file->addAction(QStringLiteral("退出"), this, &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("关于 tessary(&A)..."), this, &CMainFrame::showAbout);

    // Order matters: the view takes the first folder that exists, so one beside the program wins
    // over the per-user one.
    view_->setLibraryFolderCandidates(document_rules::libraryFolderCandidates(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    // The starting state sends no signal, which is why the bare caption was set above.
    connect(view_, &CTessaryView::currentFileChanged, this, &CMainFrame::showCurrentFile);
    connect(view_, &CTessaryView::saved, this, [this](const QString& path) {
        statusBar()->showMessage(QStringLiteral("已保存：%1").arg(QDir::toNativeSeparators(path)));
    });
    statusBar()->setSizeGripEnabled(false);
}

// Defined here because the header only forward-declares TessaryPrompts, and unique_ptr needs the
// full type to delete it.
CMainFrame::~CMainFrame() = default;

QString CMainFrame::caption()
{
    return QStringLiteral("tessary %1").arg(QLatin1String(kVersion));
}

QIcon CMainFrame::programIcon()
{
    return tessaryProgramIcon();
}

void CMainFrame::placeCentred(const QRect& available)
{
    // Once shown, the title bar and borders count too.
    const QRect outer = frameGeometry();
    // For a 1920x1040 area at 0,0 and a 731x520 frame this gives x = 594 and y = 260.
    move(available.x() + (available.width() - outer.width()) / 2, available.y() + (available.height() - outer.height()) / 2);
}

void CMainFrame::showCurrentFile(const QString& path)
{
    setWindowTitle(document_rules::windowTitle(caption(), path));
    // An empty path follows New, when a message about the earlier file would mislead.
    if (path.isEmpty())
        statusBar()->clearMessage();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // This call may ask and even save; ignoring the event keeps the window open.
    if (view_->queryClose())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::showAbout()
{
    prompt_boxes::tell(this, QStringLiteral("tessary %1\n灯具库生成器").arg(QLatin1String(kVersion)),
                       QStringLiteral("关于 tessary"));
}
