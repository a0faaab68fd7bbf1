/*
 * Creates the widget for a page id and connects it to the controller services. With a controller
 * present, the light scene and backup pages are built for real; other ids, and every id without a
 * controller, get a placeholder with the page's caption. The pages hold references into the
 * services, which must therefore outlive them.
 */
#include "vantor/app/controller_services.h"
#include "vantor/app/page_services.h"
#include "vantor/app/page_table.h"
#include "vantor/app/placeholder_page.h"
#include "vantor/scene/dlg_light_scene.h"
#include "vantor/storage/dlg_backup_restore.h"
#include "vantor/storage/qt_backup_restore_dialogs.h"

#include <memory>

namespace {

CDlgBase* createLightScene(QWidget* parent, ControllerServices& controller)
{
    LinkSession& link = controller.link();
    // The page gets a function rather than a number, so it can ask the session for the current
    // model code; the modelKnown connection below also pushes each newly reported one.
    auto* page = new CDlgLightScene(link.sender(), controller.scheduler(), [&link] { return link.modelCode(); }, parent);
    page->attach(link.dispatcher());
    QObject::connect(&link, &LinkSession::modelKnown, page, [page](std::uint8_t code, const QString&) { page->setModelCode(code); });
    return page;
}

CDlgBase* createBackupRestore(QWidget* parent, const PageServices& services)
{
    ControllerServices& controller = *services.controller;
    LinkSession& link = controller.link();
    BackupRestoreServices pageServices;
    pageServices.engine = &controller.transfer();
    pageServices.progress = &controller.progress();
    pageServices.usb = services.usb;
    pageServices.sender = &link.sender();
    pageServices.dispatcher = &link.dispatcher();
    pageServices.guard = link.guard();
    auto* page = new CDlgBackupRestore(pageServices, std::make_unique<QtBackupRestoreDialogs>(parent, services.progressDialog), parent);
    // connectedChanged tells only of later changes, so a page built while the link is already up
    // needs the present state first.
    page->setConnected(link.isConnected());
    QObject::connect(&link, &LinkSession::connectedChanged, page, &CDlgBackupRestore::setConnected);
    return page;
}

}  // namespace

// One line per page: a page that gets built replaces its placeholder here.
CDlgBase* createPage(PageId id, QWidget* parent, const PageServices& services)
{
    if (services.controller) {
        switch (id) {
        case PageId::LightScene: return createLightScene(parent, *services.controller);
        case PageId::BackupRestore: return createBackupRestore(parent, services);
        default: break;
        }
    }
    return new PlaceholderPage(pageCaption(id), parent);
}
