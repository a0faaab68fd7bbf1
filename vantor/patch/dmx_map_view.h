#pragma once
#include "vantor/patch/dmx_footprint.h"

#include <QWidget>

#include <vector>

// The 512 addresses of the DMX line in rows of 64; each enabled lamp is a run of its own colour,
// addresses claimed by more than one lamp are red. Hovering a cell names its address and lamps.
class DmxMapView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 64;
    static constexpr int kRows = dmx_footprint::kAddresses / kColumns;

    explicit DmxMapView(QWidget* parent = nullptr);

    void setLamps(std::vector<dmx_footprint::Lamp> lamps);
    // Lamps whose footprint holds `address` (1..512), by lamp number.
    QList<int> lampsAt(int address) const;
    QRect cellRect(int address) const;

    static QColor lampColour(int lampNo);
    static QColor overlapColour() { return QColor(220, 30, 30); }
    static QColor freeColour() { return QColor(250, 250, 250); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int cellWidth() const;
    int addressAt(const QPoint& point) const;

    std::vector<dmx_footprint::Lamp> lamps_;
};
