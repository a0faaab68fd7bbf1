#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/rdm/rdm_uid.h"

#include <optional>
#include <utility>

class CDlgRdmConfiguration;
class QPushButton;
class QTableWidget;

// "RDM配置": enters the controller's RDM state, searches the fixtures on its DMX line and lists
// them (from the model's RDM device table); "进入高级设置" opens one fixture's configuration.
class CDlgRdmMgt : public CDlgBase {
    Q_OBJECT
public:
    enum Column { ColId, ColUid, ColName, ColModel, ColStartAddress, ColFootprint, ColRemark, ColAdvanced };
    static constexpr int kRows = 100;

    explicit CDlgRdmMgt(PageContext& context, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    QPushButton* searchButton() const { return search_; }
    QPushButton* leaveButton() const { return leave_; }
    CDlgRdmConfiguration* configuration() const { return configuration_; }

    // "RDM管理" brought the page to the front: the controller is asked into its RDM state.
    void enterRdm();
    void leaveRdm();
    // "搜索".
    void search();
    // A click in a cell; column "高级设置" of a row with a fixture opens its configuration.
    void cellClicked(int row, int column);

private:
    void render();
    void updateEnabling();
    void addressAnswered(const QByteArray& frame);

    PageContext& context_;
    QTableWidget* grid_;
    QPushButton* search_;
    QPushButton* leave_;
    CDlgRdmConfiguration* configuration_;
    // The address last written from the dialog, to the fixture it went to.
    std::optional<std::pair<RdmUid, int>> addressWritten_;
};

CDlgBase* makeRdmPage(PageContext& context, QWidget* parent);
