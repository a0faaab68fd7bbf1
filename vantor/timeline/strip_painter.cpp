/*
 * Draws one row of the time line with QPainter. paintStrip clears the exposed area, sets the strip
 * font and hands the row to paintEffectGroup or paintOpaque by its kind, then hatches a group row
 * that is marked incomplete. Both painters scale seconds to pixels, skip blocks outside the
 * exposed area and draw fill, border lines and label in that order. Labels are laid out once and
 * kept in a static cache, which works because they share one font.
 */
#include "vantor/timeline/strip_painter.h"

#include "vantor/timeline/drag_rules.h"
#include "vantor/timeline/time_line_model.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QStaticText>

using namespace time_line;

namespace {

const QColor kBackground(192, 192, 192);
const QColor kSelected(61, 134, 255);
const QColor kClipboardSource(0, 0, 255);
const QColor kEnabled(0, 255, 0);
const QColor kDisabled(255, 0, 0);
const QColor kEnabledText(0, 128, 0);
const QColor kDisabledText(139, 0, 0);
constexpr int kBlockAlpha = 0xE1;

QColor ramp(int i)
{
    static const QColor colours[] = {{255, 155, 250}, {255, 140, 225}, {255, 125, 200}, {255, 110, 175},
                                     {255, 95, 150},  {255, 80, 125},  {255, 65, 100},  {255, 50, 75},
                                     {255, 35, 50},   {255, 20, 25}};
    // Ten colours serve up to twenty blocks, so block 11 (i = 10) starts again at the first; i
    // must not be negative.
    return colours[i % 10];
}

const QFont& stripFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("Microsoft Sans Serif"));
        f.setPixelSize(12);
        return f;
    }();
    return font;
}

// A strip shows at most a few dozen different labels; laying each one out on every paint
// was most of the time line's paint time.
const QStaticText& laidOut(const QString& text)
{
    // Keyed by text alone, so an entry holds only for stripFont(). The returned reference points
    // into the hash and may dangle after the next insert: use it before asking for another label.
    static QHash<QString, QStaticText> cache;
    auto found = cache.find(text);
    if (found == cache.end()) {
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), stripFont());
        found = cache.insert(text, laid);
    }
    return *found;
}

void drawLabel(QPainter& p, const QRect& r, Qt::Alignment align, const QString& text)
{
    const QStaticText& laid = laidOut(text);
    const QSizeF size = laid.size();
    qreal x = r.left();
    // A label 20 wide in a block from 50 to 100 starts at 50 + (50 - 20) / 2 = 65. One wider than
    // the block starts left of it and loses both ends to the clip below.
    if (align & Qt::AlignHCenter)
        x = r.left() + (r.width() - size.width()) / 2;
    else if (align & Qt::AlignRight)
        x = r.left() + r.width() - size.width();
    const qreal y = r.top() + (r.height() - size.height()) / 2;
    if (size.width() <= r.width()) {
        p.drawStaticText(QPointF(x, y), laid);
        return;
    }
    // A block narrower than its label keeps the label inside it.
    p.save();
    // The painter may already carry a clip; intersecting narrows it instead of replacing it.
    p.setClipRect(r, Qt::IntersectClip);
    p.drawStaticText(QPointF(x, y), laid);
    p.restore();
}

// Seconds to pixels of the strip at the zoom of the paint.
struct Scale {
    int pixelsPerSecond;
    int operator()(int second) const { return second * pixelsPerSecond; }
};

void line(QPainter& p, int x, int height, Qt::PenStyle style = Qt::SolidLine)
{
    if (style == Qt::SolidLine) {
        // A filled column is the raster engine's fast path; a pen is not.
        p.fillRect(QRect(x, 0, 1, height), Qt::black);
        return;
    }
    // The pen stays changed on the painter, so a caller sets the label's pen after its lines.
    p.setPen(QPen(Qt::black, 1, style));
    p.drawLine(x, 0, x, height - 1);
}

void paintEffectGroup(QPainter& p, const TimeLineModel& model, const TimeLineRow& row, int height, const QRect& exposed)
{
    const Scale px{model.pixelsPerSecond()};
    const TimeLineModel::Clipboard& clip = model.clipboard();
    const bool clipHere = clip.valid() && clip.mode == model.pageMode() && clip.row == row.number;
    for (int i = 0; i < row.count; ++i) {
        const TimeBlock& b = row.blocks[size_t(i)];
        const QRect r(px(b.start), 0, px(b.end) - px(b.start), height);
        // The closing line sits one pixel right of the fill: 10 to 30 s at 5 pixels fills 50 to
        // 149 and puts that line at 150. Without the wider test, a repaint of just that column
        // would lose it.
        if (!r.adjusted(-1, 0, 1, 0).intersects(exposed))
            continue;
        QColor fill = clipHere && clip.block == i + 1 ? kClipboardSource : ramp(i);
        // The clipboard source stays opaque, so the comparison that picks white text below still
        // matches it. Ramp colours turn translucent and let what lies beneath show through.
        if (fill != kClipboardSource)
            fill.setAlpha(kBlockAlpha);
        p.fillRect(r, fill);
        line(p, r.left(), height);
        line(p, r.right() + 1, height);
        const bool enabled = row.flags[size_t(i)] == 0;
        // Green or dark red cannot be read on the clipboard source's blue.
        p.setPen(fill == kClipboardSource ? QColor(Qt::white) : enabled ? kEnabledText : kDisabledText);
        drawLabel(p, r, Qt::AlignCenter, drag_rules::blockLabel(i + 1, enabled));
    }
    // Selected blocks get a second pass so that a later block overlapping one cannot cover its
    // highlight.
    for (int i = 0; i < row.count; ++i) {
        if (!row.selected[size_t(i)])
            continue;
        const TimeBlock& b = row.blocks[size_t(i)];
        const QRect r(px(b.start), 0, px(b.end) - px(b.start), height);
        // The inset leaves the block's own colour as a frame; a block four pixels wide or less
        // gets no highlight fill.
        p.fillRect(r.adjusted(2, 2, -2, -2), kSelected);
        // The number and its tick or cross stay readable on the selection.
        p.setPen(Qt::white);
        drawLabel(p, r, Qt::AlignCenter, drag_rules::blockLabel(i + 1, row.flags[size_t(i)] == 0));
    }
}

void paintOpaque(QPainter& p, const Scale px, const TimeLineRow& row, int height, const QRect& exposed)
{
    const bool segments = row.kind == RowKind::EffectMaster;
    for (int i = 0; i < row.count; ++i) {
        const TimeBlock& b = row.blocks[size_t(i)];
        // The place drawn need not be b.start to b.end: a recording segment is labelled with those
        // two but stands where it plays.
        const drag_rules::Span span = drag_rules::shownSpan(row, i);
        const QRect r(px(span.from), 0, px(span.to) - px(span.from), height);
        if (!r.adjusted(-1, 0, 1, 0).intersects(exposed))
            continue;
        QColor fill;
        if (row.kind == RowKind::SoundMaster)
            fill = row.selected[size_t(i)] ? kSelected : ramp(i);
        else
            fill = row.flags[size_t(i)] == 0 ? kEnabled : kDisabled;
        p.fillRect(r, fill);
        if (row.kind == RowKind::SoundGroup && row.selected[size_t(i)])
            p.fillRect(r.adjusted(2, 2, -2, -2), kSelected);
        const Qt::PenStyle style = row.kind == RowKind::SoundGroup ? Qt::DashLine : Qt::SolidLine;
        line(p, r.left(), height, style);
        line(p, r.right() + 1, height, style);
        p.setPen(Qt::black);
        if (segments) {
            drawLabel(p, r.adjusted(2, 0, -2, 0), Qt::AlignLeft, QString::number(b.start));
            drawLabel(p, r.adjusted(2, 0, -2, 0), Qt::AlignRight, QString::number(b.end));
        } else {
            drawLabel(p, r, Qt::AlignCenter, QString::number(i + 1));
        }
    }
}

}  // namespace

void paintStrip(QPainter& p, const TimeLineModel& model, int rowNumber, int height, const QRect& exposed)
{
    p.fillRect(exposed, kBackground);
    // Must be the font laidOut prepared the labels with, or their cached sizes would not fit.
    p.setFont(stripFont());
    const TimeLineRow& row = model.row(rowNumber);
    if (row.kind == RowKind::EffectGroup)
        paintEffectGroup(p, model, row, height, exposed);
    else
        paintOpaque(p, Scale{model.pixelsPerSecond()}, row, height, exposed);
    if (rowNumber >= 1 && model.state(rowNumber) == TimeLineModel::RowState::Incomplete) {
        // Blocks the controller holds beyond what its answer could carry: shown, not editable.
        p.fillRect(exposed, QBrush(QColor(90, 90, 90), Qt::BDiagPattern));
    }
}
