#pragma once
#include "vantor/page/dlg_base.h"

// Stands in for a page that is not built yet: shows the page's name.
class PlaceholderPage : public CDlgBase {
    Q_OBJECT
public:
    PlaceholderPage(const QString& pageName, QWidget* parent);
};
