#pragma once
#include "vantor/page/dlg_base.h"

class EffectTimeLine;
class QLineEdit;
class QPushButton;
struct PageContext;

// "新建"/"编辑" of the master row: the played range of one segment of the recording. On "确定" the
// time line places the segment and sends the segments; a range it refuses keeps the dialog open.
class CDlgDmxTimeZone : public CDlgBase {
    Q_OBJECT
public:
    // `segment`: the one edited, or the count + 1 for a new one.
    CDlgDmxTimeZone(PageContext& context, EffectTimeLine& timeLine, int segment, QWidget* parent = nullptr);

    bool isNew() const { return isNew_; }

private:
    void onOk();

    PageContext& context_;
    EffectTimeLine& timeLine_;
    int segment_;
    bool isNew_;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
};
