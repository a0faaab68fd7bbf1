#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/patch/edit_grid.h"

#include <QStringList>

class QPushButton;

// The lamp table: 50 lamp records of the controller, shown from the model, one write of the
// whole record per edited cell.
class CDlgLampConfiguration : public CDlgBase {
    Q_OBJECT
public:
    // Grid columns.
    enum Column { ColId, ColEnabled, ColName, ColModel, ColDmxStart, ColChannels, ColRemark };
    static constexpr int kRows = 50;

    explicit CDlgLampConfiguration(PageContext& context, QWidget* parent = nullptr);

    EditGrid* grid() const { return grid_; }
    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* addRdmButton() const { return addRdm_; }
    QPushButton* deleteOneButton() const { return deleteOne_; }
    QPushButton* deleteAllButton() const { return deleteAll_; }

    // "添加RDM灯具信息": the RDM devices of the model as lamps after the last enabled row.
    void addRdmLamps();

private:
    void allLampsDeleted();
    void showLamp(int lampNo);
    void rebuildModels();
    bool endEdit(const EditGrid::CellEdit& edit);
    void sendRow(int row);
    void refresh();
    void deleteSelected();
    void updateEnabling();

    PageContext& context_;
    EditGrid* grid_;
    QPushButton* refresh_;
    QPushButton* addRdm_;
    QPushButton* deleteOne_;
    QPushButton* deleteAll_;
    QStringList models_;
};
