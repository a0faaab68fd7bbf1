#pragma once
#include <QColor>
#include <QDialog>

// Base of every editor page and dialog of vantor: the shared pale green background behind the
// dialog and its static texts; other controls keep their own look.
class CDlgBase : public QDialog {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = qRgb(240, 245, 240);  // 15791600

    explicit CDlgBase(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Called by the view right after the ribbon has shown this page. Pages send their read
    // requests here.
    virtual void onShownByRibbon() {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
