/*
 * Ties a fog machine and its dialog to the link for as long as the modal dialog runs.
 */
#include "vantor/fog/open_fog_machine_dialog.h"

#include "vantor/fog/dlg_fog_machine_control.h"
#include "vantor/fog/fog_machine.h"
#include "vantor/link/link_status.h"

void openFogMachineDialog(PageContext& context, int mode, QWidget* parent)
{
    FogMachine machine(context.sender, context.scheduler, [&link = context.link] { return link.modelCode(); });
    machine.attach(context.dispatcher);
    CDlgFogMachineControl dialog(machine, parent);
    // The dialog is the connection's context, so the lambda's references end with it.
    QObject::connect(&context.link, &LinkStatus::connectedChanged, &dialog, [&machine, &dialog](bool connected) {
        if (!connected)
            machine.linkLost();
        dialog.setConnected(connected);
    });
    // The signal reports later changes only, so the present state is set by hand.
    dialog.setConnected(context.link.isConnected());
    dialog.setMode(mode);
    dialog.exec();
}
