#pragma once
#include "vantor/page/dlg_base.h"

// The about box of the ribbon's "关于" button.
class CDlgAboutKelvo : public CDlgBase {
    Q_OBJECT
public:
    explicit CDlgAboutKelvo(QWidget* parent = nullptr);
};
