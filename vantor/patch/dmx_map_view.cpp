/*
 * Draws the DMX line as a grid of cells and answers which lamps hold an address. setLamps() stores
 * the list and schedules a repaint; painting and tooltips both ask lampsAt(), so colour and hover
 * text agree. cellRect() and addressAt() are inverses built on the same margin and cell size, and
 * a change to one must be made in the other.
 */
#include "vantor/patch/dmx_map_view.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int kCellHeight = 14;
constexpr int kMinCellWidth = 8;
constexpr int kMargin = 1;
}  // namespace

DmxMapView::DmxMapView(QWidget* parent) : QWidget(parent)
{
    // Cells stretch sideways only; the height follows from the fixed cell height and number of
    // rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
}

void DmxMapView::setLamps(std::vector<dmx_footprint::Lamp> lamps)
{
    lamps_ = std::move(lamps);
    update();
}

QList<int> DmxMapView::lampsAt(int address) const
{
    QList<int> found;
    for (const dmx_footprint::Lamp& lamp : lamps_) {
        const auto span = dmx_footprint::spanOf(lamp);
        if (span && span->first <= address && address <= span->last)
            found << lamp.lampNo;
    }
    return found;
}

QColor DmxMapView::lampColour(int lampNo)
{
    // Neighbours differ in hue by about 140 degrees, so adjacent runs stay apart.
    return QColor::fromHsv((lampNo * 139) % 360, 110, 235);
}

int DmxMapView::cellWidth() const
{
    // The division drops the remainder: a width of 1000 gives 998 / 64 = 15 pixels a cell and
    // leaves a blank strip on the right.
    return std::max(kMinCellWidth, (width() - 2 * kMargin) / kColumns);
}

QRect DmxMapView::cellRect(int address) const
{
    // Addresses count from 1 and cells from 0: address 65 has index 64, which is column 0 of row
    // 1.
    const int index = address - 1;
    return QRect(kMargin + (index % kColumns) * cellWidth(), kMargin + (index / kColumns) * kCellHeight, cellWidth(),
                 kCellHeight);
}

int DmxMapView::addressAt(const QPoint& point) const
{
    const int column = (point.x() - kMargin) / cellWidth();
    const int row = (point.y() - kMargin) / kCellHeight;
    // The raw coordinates are checked too, because division truncates toward zero and would put a
    // point in the left or top margin into column or row 0. The result 0 means no cell.
    if (point.x() < kMargin || point.y() < kMargin || column >= kColumns || row >= kRows)
        return 0;
    return row * kColumns + column + 1;
}

QSize DmxMapView::sizeHint() const
{
    return QSize(kColumns * 14 + 2 * kMargin, kRows * kCellHeight + 2 * kMargin);
}

QSize DmxMapView::minimumSizeHint() const
{
    return QSize(kColumns * kMinCellWidth + 2 * kMargin, kRows * kCellHeight + 2 * kMargin);
}

void DmxMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont small = font();
    small.setPixelSize(kCellHeight - 4);
    painter.setFont(small);
    for (int address = 1; address <= dmx_footprint::kAddresses; ++address) {
        const QList<int> owners = lampsAt(address);
        const QRect cell = cellRect(address);
        const QColor fill = owners.isEmpty() ? freeColour() : owners.size() > 1 ? overlapColour() : lampColour(owners.first());
        painter.fillRect(cell, fill);
        painter.setPen(QColor(200, 200, 200));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is
        // shrunk by one to keep the border inside its cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    // Each run is labelled with its lamp number where it starts.
    painter.setPen(Qt::black);
    for (const dmx_footprint::Lamp& lamp : lamps_) {
        const auto span = dmx_footprint::spanOf(lamp);
        if (!span || span->first > dmx_footprint::kAddresses)
            continue;
        const QRect first = cellRect(span->first);
        // The label may not run past the row's end: a lamp on 60-70 has 11 addresses but only 64 -
        // 59 = 5 cells left in its first row.
        const int cellsInRow = std::min(span->last - span->first + 1, kColumns - (span->first - 1) % kColumns);
        painter.drawText(QRect(first.topLeft(), QSize(cellsInRow * cellWidth(), kCellHeight)),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(" %1").arg(lamp.lampNo));
    }
}

bool DmxMapView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int address = addressAt(help->pos());
        if (address < 1) {
            QToolTip::hideText();
            return true;
        }
        QStringList lamps;
        // Lamp numbers are padded to two digits, so 7 reads ID07.
        for (int lampNo : lampsAt(address))
            lamps << QStringLiteral("ID%1").arg(lampNo, 2, 10, QLatin1Char('0'));
        const QString text = lamps.isEmpty() ? QStringLiteral("地址 %1：空闲").arg(address)
                                             : QStringLiteral("地址 %1：%2").arg(address).arg(lamps.join(QStringLiteral("、")));
        QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}
