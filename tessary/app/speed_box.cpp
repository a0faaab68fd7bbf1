/*
 * Keeps the speed only as the shown text: a step reads it, lets stepSpeed work out the new one and
 * writes it back.
 */
#include "tessary/app/speed_box.h"

#include <QKeyEvent>

#include "tessary/rules/header_text_formats.h"

CMyEdit::CMyEdit(QWidget* parent) : QLineEdit(QStringLiteral("00s00"), parent)
{
    // Read-only stops typing, while setText from the steps still works.
    setReadOnly(true);
    setAcceptDrops(false);
}

void CMyEdit::stepSeconds(int delta)
{
    setText(header_text_formats::stepSpeed(text(), delta, 0));
}

void CMyEdit::stepHundredths(int delta)
{
    setText(header_text_formats::stepSpeed(text(), 0, delta));
}

void CMyEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: stepHundredths(1); return;
    case Qt::Key_Down: stepHundredths(-1); return;
    case Qt::Key_PageUp: stepSeconds(1); return;
    case Qt::Key_PageDown: stepSeconds(-1); return;
    default: QLineEdit::keyPressEvent(event);
    }
}
