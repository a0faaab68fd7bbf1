#pragma once
#include "vantor/page/dlg_base.h"

// "功放红外多码模式": the amplifier's eleven key-step codes. The controller offers no exchange for
// them, so the dialog only shows the rows and closes.
class CDlgMultiCodeSetting : public CDlgBase {
    Q_OBJECT
public:
    explicit CDlgMultiCodeSetting(QWidget* parent = nullptr);
};
