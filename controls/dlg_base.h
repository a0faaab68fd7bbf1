#pragma once
#include <QColor>
#include <QDialog>

class QKeyEvent;

// Base of every page and dialog of both programs: the pale green background behind the dialog
// and its labels; other controls keep their own look. A page shown inside another window has no
// window of its own and ignores Esc, which would hide it and leave an empty frame behind; a
// dialog in a window of its own keeps Esc.
class CDlgBase : public QDialog {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = qRgb(240, 245, 240);  // 15791600

    enum class Placement { OwnWindow, Embedded };

    explicit CDlgBase(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // Embedded: a plain child widget, whatever a dialog would be by default.
    CDlgBase(QWidget* parent, Placement placement);

    // Called by the host right after it has shown this page (vantor's view, when the ribbon
    // shows it). Pages send their read requests here.
    virtual void onShownByRibbon() {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
