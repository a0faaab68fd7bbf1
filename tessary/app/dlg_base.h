#pragma once
#include <QColor>
#include <QDialog>

namespace tessary {

// Base of every page and dialog of tessary: the pale green background behind the dialog and
// its labels. Pages shown inside another window are made embedded: a plain child widget.
class CDlgBase : public QDialog {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = qRgb(240, 245, 240);

    enum class Placement { OwnWindow, Embedded };

    explicit CDlgBase(QWidget* parent = nullptr, Placement placement = Placement::OwnWindow);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tessary
