#pragma once
#include "vantor/page/dlg_base.h"

// Stands in for a page that is not built yet: its name and that it is not offered yet.
class PlaceholderPage : public CDlgBase {
    Q_OBJECT
public:
    PlaceholderPage(const QString& pageName, QWidget* parent);

    static QString notOfferedText();  // "本页面尚未提供"
};
