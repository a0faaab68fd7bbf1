#pragma once
#include "vantor/network/network_controllers.h"
#include "vantor/page/dlg_base.h"

class QLabel;
class QTableWidget;

// "网络配置": the controllers behind serial device servers, each a name and host:port. What is
// accepted here is listed in the port box beside the serial ports.
class CDlgNetworkSetting : public CDlgBase {
    Q_OBJECT
public:
    explicit CDlgNetworkSetting(const QList<NetworkController>& controllers, QWidget* parent = nullptr);

    // The rows as entered; call after the dialog was accepted.
    QList<NetworkController> controllers() const;
    // Empty when every row is usable, else the first problem with its row number.
    QString problem() const;

    void addRow(const NetworkController& controller = {});
    void removeSelectedRows();
    void accept() override;

private:
    QTableWidget* table_;
    QLabel* problemLabel_;
};
