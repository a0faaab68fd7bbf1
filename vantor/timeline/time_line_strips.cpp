/*
 * Shows the rows as child widgets and turns mouse and keyboard into calls and signals. A CMyStatic
 * paints its row through paintStrip, passes presses and drags to the TimeLineInput, and keeps its
 * own keyboard position in keyBlock_. CDlgTimeLineBase creates the strips, stacks the visible
 * ones, passes on their menu and scroll requests and moves focus between them. Repaints and layout
 * come back through the model's signals, so a change that emits none does not show by itself. The
 * model and the input are held by reference and must outlive both widgets.
 */
#include "vantor/timeline/time_line_strips.h"

#include "vantor/timeline/block_tip.h"
#include "vantor/timeline/strip_painter.h"
#include "vantor/timeline/time_line_input.h"
#include "vantor/timeline/time_line_model.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

using namespace time_line;
using drag_rules::HitPart;

CMyStatic::CMyStatic(const TimeLineModel& model, TimeLineInput& input, int row, QWidget* parent)
    : QWidget(parent), model_(model), input_(input), row_(row)
{
    // Without tracking, moves arrive only while a button is down and showCursorFor would not run
    // on hover.
    setMouseTracking(true);
    // Qt no longer erases the background, so paintStrip must fill the whole exposed rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

// Where block b is drawn, in pixels of the strip.
std::pair<int, int> blockSpan(const TimeLineModel& model, const TimeLineRow& row, int b)
{
    const drag_rules::Span span = drag_rules::shownSpan(row, b);
    return {span.from * model.pixelsPerSecond(), span.to * model.pixelsPerSecond()};
}

}  // namespace

void CMyStatic::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    paintStrip(p, model_, row_, height(), event->rect());
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // drawRect reaches one pixel past the rectangle's width: a 20-pixel area from 0 to 19 gets
        // its outline at 1 and 18, just inside.
        p.drawRect(keyArea().adjusted(1, 1, -2, -2));
    }
}

QRect CMyStatic::keyArea() const
{
    const TimeLineRow& row = model_.row(row_);
    // The row can lose blocks while keyBlock_ stays as it was; an index past the count is treated
    // as the free space.
    if (keyBlock_ >= 0 && keyBlock_ < row.count) {
        const auto [from, to] = blockSpan(model_, row, keyBlock_);
        return QRect(from, 0, std::max(to - from, 3), height());
    }
    // With the last block ending at pixel 150, keyX gives 160 and the box covers 150 to 169. The
    // cap holds the box at the strip's end when the last block reaches the latest second.
    const int x = std::min(keyX(), kLatestSecond * model_.pixelsPerSecond());
    return QRect(std::max(0, x - 10), 0, 20, height());
}

int CMyStatic::keyX() const
{
    const TimeLineRow& row = model_.row(row_);
    if (keyBlock_ >= 0 && keyBlock_ < row.count) {
        const auto [from, to] = blockSpan(model_, row, keyBlock_);
        return (from + to) / 2;
    }
    int end = 0;
    // Takes the largest end, since the last block in the array need not be the one furthest right.
    for (int b = 0; b < row.count; ++b)
        end = std::max(end, blockSpan(model_, row, b).second);
    // Clear of the last block's edge; past the latest second nothing is hit.
    return row.count == 0 ? 0 : end + 10;
}

void CMyStatic::setKeyBlockNear(int x)
{
    const TimeLineRow& row = model_.row(row_);
    keyBlock_ = -1;
    int best = 0;
    for (int b = 0; b < row.count; ++b) {
        const auto [from, to] = blockSpan(model_, row, b);
        const int distance = x < from ? from - x : x > to ? x - to : 0;
        // The distance is 0 inside a block. For blocks at 0 to 50 and 100 to 150, x = 70 gives 20
        // and 30 and picks the first; on a tie the lower index stays. An empty row leaves -1.
        if (keyBlock_ < 0 || distance < best) {
            keyBlock_ = b;
            best = distance;
        }
    }
    update();
}

void CMyStatic::moveKeyBlock(int step)
{
    const int count = model_.row(row_).count;
    // The free space after the last block is the last stop, for "新建".
    int next = (keyBlock_ < 0 ? count : keyBlock_) + step;
    // Home and End pass steps as large as a full row and rely on this clamp. With three blocks the
    // stops are 0 to 3, and stop 3 is stored as -1; an empty row has only that stop.
    next = std::clamp(next, 0, count);
    keyBlock_ = next == count ? -1 : next;
    update();
    emit wantsVisible(keyArea());
}

void CMyStatic::openKeyboardMenu()
{
    const QRect area = keyArea();
    // Sent before mapToGlobal, so that if a receiver scrolls at once, the menu position is taken
    // from where the strip ends up.
    emit wantsVisible(area);
    emit menuRequested(row_, keyX(), mapToGlobal(QPoint(area.center().x(), height() / 2)));
}

void CMyStatic::keyPressEvent(QKeyEvent* event)
{
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left: moveKeyBlock(-1); break;
    case Qt::Key_Right: moveKeyBlock(1); break;
    case Qt::Key_Home: moveKeyBlock(-kBlocksPerRow); break;
    case Qt::Key_End: moveKeyBlock(kBlocksPerRow + 1); break;
    case Qt::Key_Up: emit stepFocus(row_, -1, keyX()); break;
    case Qt::Key_Down: emit stepFocus(row_, 1, keyX()); break;
    case Qt::Key_Menu: openKeyboardMenu(); break;
    default:
        if (!shiftF10) {
            // Other keys go to the base class and skip the accept below, so a parent can still get
            // them.
            QWidget::keyPressEvent(event);
            return;
        }
        openKeyboardMenu();
    }
    event->accept();
}

void CMyStatic::focusInEvent(QFocusEvent*)
{
    update();
    emit wantsVisible(keyArea());
}

void CMyStatic::focusOutEvent(QFocusEvent*)
{
    update();
}

void CMyStatic::showCursorFor(int x)
{
    const drag_rules::Hit hit = input_.hitAt(row_, x);
    const RowKind kind = model_.row(row_).kind;
    // The cursor hints at what a drag or click can do: edges in effect groups and the sound
    // master, whole blocks in effect groups and the effect master. A sound group keeps the normal
    // cursor.
    const bool edges = kind == RowKind::EffectGroup || kind == RowKind::SoundMaster;
    const bool wholes = kind == RowKind::EffectGroup || kind == RowKind::EffectMaster;
    if (edges && (hit.part == HitPart::StartEdge || hit.part == HitPart::EndEdge))
        setCursor(Qt::SizeHorCursor);
    else if (wholes && hit.part == HitPart::Inside)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CMyStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    const int x = event->position().toPoint().x();
    // Read before press, which may change the row. The block found also becomes the keyboard's
    // block and the one whose tip follows the drag.
    const drag_rules::Hit hit = input_.hitAt(row_, x);
    keyBlock_ = hit.block;
    input_.press(row_, x);
}

void CMyStatic::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (!pressed_) {
        showCursorFor(x);
        return;
    }
    // The drag goes first so that the tip reads the row after the move.
    input_.dragTo(x);
    // Where the block is going, read while it moves.
    const QString tip = blockTip(model_.row(row_), keyBlock_);
    if (!tip.isEmpty())
        QToolTip::showText(event->globalPosition().toPoint(), tip, this);
}

bool CMyStatic::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const drag_rules::Hit hit = input_.hitAt(row_, help->pos().x());
    const QString tip = blockTip(model_.row(row_), hit.block);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Gone as soon as the pointer leaves the block, so the next block tells its own.
        const auto [from, to] = blockSpan(model_, model_.row(row_), hit.block);
        QToolTip::showText(help->globalPos(), tip, this, QRect(from, 0, to - from + 1, height()));
    }
    return true;
}

void CMyStatic::mouseReleaseEvent(QMouseEvent* event)
{
    // leaveEvent may have ended the drag already; pressed_ is then false and the input is not
    // released twice.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    input_.release();
    QToolTip::hideText();
}

void CMyStatic::leaveEvent(QEvent*)
{
    if (pressed_) {
        pressed_ = false;
        input_.release();
    }
}

void CMyStatic::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key is handled as a key press (some platforms send both).
    if (event->reason() == QContextMenuEvent::Keyboard)
        return;
    emit menuRequested(row_, event->pos().x(), event->globalPos());
}

CDlgTimeLineBase::CDlgTimeLineBase(TimeLineModel& model, TimeLineInput& input, QWidget* parent)
    : QWidget(parent), model_(model), input_(input)
{
    // Lets mouseMoveEvent run with no button down in the gaps between strips; moves over a strip
    // are taken by the strip.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 245, 240));
    setPalette(pal);
    for (int row = 0; row < kRows; ++row) {
        strips_[size_t(row)] = new CMyStatic(model, input, row, this);
        CMyStatic* strip = strips_[size_t(row)];
        connect(strip, &CMyStatic::menuRequested, this, &CDlgTimeLineBase::selectForMenu);
        connect(strip, &CMyStatic::stepFocus, this, &CDlgTimeLineBase::focusNeighbour);
        // A strip reports in its own coordinates; adding its position gives this widget's, so y =
        // 0 in a strip at 70 becomes 70.
        connect(strip, &CMyStatic::wantsVisible, this, [this, strip](const QRect& area) {
            emit wantsVisible(area.translated(strip->pos()));
        });
    }
    for (QFrame*& guide : guides_) {
        guide = new QFrame(this);
        guide->setFrameShape(QFrame::VLine);
        guide->setStyleSheet(QStringLiteral("color: black; background: black;"));
        // A guide lies over the strips and would otherwise take the mouse from the one beneath it.
        guide->setAttribute(Qt::WA_TransparentForMouseEvents);
        guide->hide();
    }
    connect(&model, &TimeLineModel::rowChanged, this, [this](int row) {
        if (row >= 0 && row < kRows)
            strips_[size_t(row)]->update();
    });
    connect(&model, &TimeLineModel::rowsChanged, this, [this] {
        for (CMyStatic* strip : strips_)
            strip->update();
    });
    connect(&model, &TimeLineModel::layoutChanged, this, &CDlgTimeLineBase::relayout);
    connect(&model, &TimeLineModel::markersChanged, this, &CDlgTimeLineBase::placeGuides);
    connect(&model, &TimeLineModel::zoomChanged, this, &CDlgTimeLineBase::relayout);
    relayout();
}

void CDlgTimeLineBase::selectForMenu(int row, int x, const QPoint& globalPos)
{
    // The menu acts on the block under the pointer: it is shown selected before the menu opens.
    const drag_rules::Hit hit = input_.hitAt(row, x);
    // Over free space the selection stays as it is, and the menu is still requested.
    if (hit.block >= 0)
        model_.selectOnly(row, hit.block);
    emit menuRequested(row, x, globalPos);
}

void CDlgTimeLineBase::relayout()
{
    // The extra pixel leaves room for a line at the latest second: at 5 pixels a second that is x
    // = 10000 in a width of 10001.
    const int width = kLatestSecond * model_.pixelsPerSecond() + 1;
    strips_[0]->setGeometry(0, 0, width, kStripHeight);
    for (int g = 1; g <= kGroupRows; ++g)
        strips_[size_t(g)]->hide();
    int position = 1;
    for (int g : model_.visibleGroups()) {
        // Groups 3 and 7 in use land at y = 35 and 70, and the widget becomes 3 * 35 = 105 high.
        strips_[size_t(g)]->setGeometry(0, position++ * kRowPitch, width, kStripHeight);
        strips_[size_t(g)]->show();
    }
    resize(width, position * kRowPitch);
    // Last, because the guides take their height from the resized widget and their x from the
    // zoom.
    placeGuides();
}

void CDlgTimeLineBase::focusNeighbour(int row, int step, int x)
{
    std::vector<int> order{0};
    order.insert(order.end(), model_.visibleGroups().begin(), model_.visibleGroups().end());
    const auto at = std::find(order.begin(), order.end(), row);
    if (at == order.end())
        return;
    // With groups 3 and 7 visible the order is 0, 3, 7: Down from 3 gives 7, and Down from 7 or Up
    // from 0 does nothing.
    const long next = (at - order.begin()) + step;
    if (next < 0 || next >= long(order.size()))
        return;
    CMyStatic* strip = strips_[size_t(order[size_t(next)])];
    // Must come before setFocus: focusInEvent asks to have keyArea made visible, and that depends
    // on the key block.
    strip->setKeyBlockNear(x);
    strip->setFocus(Qt::OtherFocusReason);
}

void CDlgTimeLineBase::placeGuides()
{
    const TimeLineModel::Markers& m = model_.markers();
    const int xs[] = {m.startSecond * model_.pixelsPerSecond(), m.endSecond * model_.pixelsPerSecond()};
    for (int i = 0; i < 2; ++i) {
        QFrame* guide = guides_[size_t(i)];
        // Follows guides alone, not shown, so the lines can stay after the ruler markers have
        // gone.
        if (!m.guides) {
            guide->hide();
            continue;
        }
        guide->setGeometry(xs[i], 0, 1, height());
        guide->show();
        guide->raise();
    }
}

void CDlgTimeLineBase::mouseMoveEvent(QMouseEvent*)
{
    // Between the strips: the guides of a finished drag go.
    if (model_.markers().guides && !model_.markers().shown)
        model_.hideMarkers();
}
