#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/patch/dmx_footprint.h"
#include "vantor/patch/edit_grid.h"
#include "vantor/patch/library_channels.h"

#include <QStringList>

class DmxMapView;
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
    DmxMapView* dmxMap() const { return map_; }
    QWidget* offlineNote() const { return offlineNote_; }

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
    // Footprints as the rows show them now, overlaps and missing models marked, the map redrawn.
    void refreshPatch();
    dmx_footprint::Lamp rowLamp(int row) const;
    std::vector<dmx_footprint::Lamp> rowLamps() const;
    QString conflictText(int row, const dmx_footprint::Conflicts& conflicts) const;
    // Asks before a row whose footprint collides is sent; true when it may go.
    bool confirmFootprint(int row);
    QString proposal(int row, int column) const;
    QString libraryFolder() const;
    const library_channels::Known* channelsOfModel(const QString& model) const;

    PageContext& context_;
    EditGrid* grid_;
    QPushButton* refresh_;
    QPushButton* addRdm_;
    QPushButton* deleteOne_;
    QPushButton* deleteAll_;
    DmxMapView* map_;
    QWidget* offlineNote_;
    QStringList models_;
    QMap<QString, library_channels::Known> channelCounts_;
};
