#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/patch/edit_grid.h"

#include <set>

class QListWidget;
class QPushButton;

// The 30 lamp groups: names, enabled flags and member lamps, shown from the model, one write of
// the whole group per change.
class CDlgLampGroup : public CDlgBase {
    Q_OBJECT
public:
    enum Column { ColId, ColEnabled, ColName };
    static constexpr int kRows = 30;

    explicit CDlgLampGroup(PageContext& context, QWidget* parent = nullptr);

    EditGrid* grid() const { return grid_; }
    QListWidget* groupLamps() const { return inGroup_; }
    QListWidget* allLamps() const { return allLamps_; }
    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* deleteOneButton() const { return deleteOne_; }
    QPushButton* deleteAllButton() const { return deleteAll_; }
    QWidget* offlineNote() const { return offlineNote_; }
    QPushButton* removeButton() const { return remove_; }        // ">>"
    QPushButton* addButton() const { return add_; }              // "<<"
    QPushButton* removeAllButton() const { return removeAll_; }  // "All>>"
    QPushButton* addAllButton() const { return addAll_; }        // "<<All"
    int currentGroup() const { return currentGroup_; }

    // Both lamp lists from the model (the parent page calls it when it shows this page).
    void rebuildLists();
    // "ID%02d#%s-%d-%d"
    static QString lampItemText(int lampNo, const QString& name, int slot, int dmxStart);

private:
    void groupChanged(int groupNo);
    void allGroupsDeleted();
    void showGroup(int groupNo);
    void selectGroup(int row);
    void rebuildGroupLamps();
    void rebuildAllLamps();
    bool endEdit(const EditGrid::CellEdit& edit);
    // The group as the row shows it, with `lamps` as its set.
    void sendGroup(int groupNo, const std::set<qint32>& lamps);
    void addLamps(bool all);
    void removeLamps(bool all);
    void refresh();
    void deleteSelected();
    void updateEnabling();

    PageContext& context_;
    EditGrid* grid_;
    QWidget* offlineNote_;
    QListWidget* inGroup_;
    QListWidget* allLamps_;
    QPushButton* refresh_;
    QPushButton* deleteOne_;
    QPushButton* deleteAll_;
    QPushButton* remove_;
    QPushButton* add_;
    QPushButton* removeAll_;
    QPushButton* addAll_;
    int currentGroup_ = 0;
};
