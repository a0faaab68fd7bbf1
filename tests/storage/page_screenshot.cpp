// Saves a picture of the backup and restore page with its advanced section shown:
//   storage_page_screenshot out.png
#include "page_rig.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PageRig rig;
    rig.page->resize(760, 620);
    rig.page->setConnected(true);
    rig.click(CDlgBackupRestore::IdAdvancedToggle);
    rig.page->show();
    QApplication::processEvents();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("backup_restore_page.png");
    return rig.page->grab().save(out) ? 0 : 1;
}
