#pragma once
#include <QComboBox>

// A combo box whose owner refills it just before its list opens (by mouse or keyboard), so the
// list shows what exists now rather than what existed when the box was filled.
class RefreshingComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    void aboutToShowPopup();
};
