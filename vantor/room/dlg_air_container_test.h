#pragma once
#include "vantor/page/dlg_base.h"

// The split-unit test dialog. Only "退出" acts; the test itself runs on the controller's side.
class CDlgAirContainerTest : public CDlgBase {
    Q_OBJECT
public:
    explicit CDlgAirContainerTest(QWidget* parent = nullptr);
};
