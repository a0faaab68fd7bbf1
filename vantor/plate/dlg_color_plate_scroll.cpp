/*
 * Shows a plate's slots as a strip of picture buttons that slides behind a fixed-width window. The
 * scroll bar's value is the scroll position, and its valueChanged signal moves the strip. A click
 * and setPicked both go through show(), which marks the slot and scrolls to it; the click then
 * also emits slotPicked. The kind given at construction decides the pictures and the scroll range.
 */
#include "vantor/plate/dlg_color_plate_scroll.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kPicture = 32;
constexpr int kButtonSize = 36;
const QString kPickedMark = QStringLiteral("√");

// Colour slots: a wheel of hues with white first, as plates usually start.
QIcon colourPicture(int slot)
{
    QPixmap pixmap(kPicture, kPicture);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Slot 2 gets hue 0, slot 3 hue 18 and slot 20 hue 341; slot 21 would wrap to 0. Multiplying
    // before dividing keeps rounding errors from adding up across the slots.
    const QColor colour = slot == 1 ? QColor(Qt::white) : QColor::fromHsv((slot - 2) * 360 / 19 % 360, 230, 240);
    painter.setPen(Qt::darkGray);
    painter.setBrush(colour);
    painter.drawEllipse(2, 2, kPicture - 4, kPicture - 4);
    return QIcon(pixmap);
}

// Pattern slots: a gobo with as many openings as the slot's place in its row of five, turned.
QIcon patternPicture(int slot)
{
    QPixmap pixmap(kPicture, kPicture);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(1, 1, kPicture - 2, kPicture - 2);
    painter.setBrush(Qt::white);
    // Slot 12, for example, has 2 openings and ring 2, so the pattern is turned by 30 degrees and
    // its openings have a radius of 5.
    const int openings = 1 + (slot - 1) % 5;
    const int ring = (slot - 1) / 5;
    // With the origin at the centre of the disc, each rotation below turns the openings around it.
    painter.translate(kPicture / 2.0, kPicture / 2.0);
    painter.rotate(ring * 15.0);
    for (int i = 0; i < openings; ++i) {
        // A single opening sits in the centre; several sit 8 pixels out, which with the largest
        // radius of 5 still lies inside the disc's 15.
        painter.drawEllipse(QPointF(openings == 1 ? 0 : 8, 0), 3.0 + ring % 3, 3.0 + ring % 3);
        painter.rotate(360.0 / openings);
    }
    return QIcon(pixmap);
}
}  // namespace

CDlgColorPlateScroll::CDlgColorPlateScroll(slot_list::Kind kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    auto* view = new QWidget(this);
    // The strip is a child of this widget, so Qt clips whatever lies outside the window.
    view->setFixedSize(kSlotsInView * kStepPixels, kButtonSize + 22);
    row_ = new QWidget(view);
    row_->setGeometry(0, 0, kButtons * kStepPixels, view->height());
    for (int slot = 1; slot <= kButtons; ++slot) {
        auto* button = new QToolButton(row_);
        button->setIcon(kind == slot_list::Kind::Colour ? colourPicture(slot) : patternPicture(slot));
        button->setIconSize(QSize(kPicture - 4, kPicture - 4));
        button->setGeometry((slot - 1) * kStepPixels + 2, 0, kButtonSize, kButtonSize);
        button->setToolTip(QString::number(slot));
        auto* text = new QLabel(row_);
        text->setAlignment(Qt::AlignCenter);
        text->setGeometry((slot - 1) * kStepPixels, kButtonSize + 2, kStepPixels, 18);
        // All kButtons buttons exist whatever the kind; those beyond the plate's slot count are
        // just hidden.
        const bool shown = slot <= slotCount();
        button->setVisible(shown);
        text->setVisible(shown);
        buttons_[size_t(slot - 1)] = button;
        texts_[size_t(slot - 1)] = text;
        connect(button, &QToolButton::clicked, this, [this, slot] {
            // The mark and the scroll position are updated before the signal, so a receiver finds
            // the widget already showing the new pick.
            show(slot);
            setFocus();
            emit slotPicked(slot);
        });
    }
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setRange(0, slot_list::scrollMaximum(kind));
    bar_->setSingleStep(1);
    bar_->setPageStep(2);
    // One bar step is one slot's width: at step 3 the strip has moved left by three slots and slot
    // 4 stands at the left edge.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int step) { row_->move(-step * kStepPixels, 0); });
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view);
    layout->addWidget(bar_);
}

int CDlgColorPlateScroll::scrollStep() const
{
    return bar_->value();
}

void CDlgColorPlateScroll::setPicked(int slot)
{
    // A slot outside the plate becomes 0, which clears the mark and leaves the scroll position
    // alone.
    show(slot >= 1 && slot <= slotCount() ? slot : 0);
}

void CDlgColorPlateScroll::show(int slot)
{
    picked_ = slot;
    // Every label is rewritten, so the previous mark goes without having to be remembered.
    for (int k = 1; k <= kButtons; ++k)
        texts_[size_t(k - 1)]->setText(k == slot ? kPickedMark : QString());
    if (slot > 0)
        scrollTo(slot_list::scrollStepFor(kind_, slot));
}

void CDlgColorPlateScroll::scrollTo(int step)
{
    // QScrollBar limits the value to its range and signals only a real change, so the strip
    // follows through the valueChanged connection.
    bar_->setValue(step);
}
