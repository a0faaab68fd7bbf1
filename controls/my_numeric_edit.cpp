/*
 * Wires the events of a line edit to the numeric_edit_rules functions. Typed characters and pasted
 * text pass the filter before they change the text, while arrow keys and the wheel only emit
 * stepRequested() and leave the new value to its receiver. A text change removes the balloon and
 * the tint and queues numericChanged(); losing the focus runs validateNow(), which ends with
 * numericValidated(). Between two validations value() and isValid() describe the last one, not the
 * text on screen.
 */
#include "controls/my_numeric_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "controls/numeric_edit_balloon.h"
#include "controls/prompt_boxes.h"

namespace rules = numeric_edit_rules;

namespace {

void messageBox(QWidget* parent, const QString& text)
{
    prompt_boxes::tell(parent, text, QApplication::applicationDisplayName(), QMessageBox::Warning);
}

}  // namespace

CMyNumericEdit::CMyNumericEdit(const QString& initialText, float minimum, float maximum, QWidget* parent)
    : QLineEdit(initialText, parent), showMessage(messageBox), restoreText_(initialText)
{
    settings.minimum = minimum;
    settings.maximum = maximum;
    // Dropped or composed text would bypass the filter.
    setDragEnabled(false);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setBackground(Qt::white);
    // Connected after the base class has taken the initial text, so that text sends no
    // numericChanged().
    connect(this, &QLineEdit::textChanged, this, &CMyNumericEdit::onTextChanged);
}

CMyNumericEdit::~CMyNumericEdit()
{
    // The balloon is also a child widget; deleting it here takes it off the child list, so the
    // base destructor does not delete it again.
    delete balloon_;
}

bool CMyNumericEdit::balloonVisible() const
{
    return balloon_ && balloon_->isVisible();
}

QString CMyNumericEdit::balloonText() const
{
    return balloon_ ? balloon_->text() : QString();
}

void CMyNumericEdit::keyPressEvent(QKeyEvent* event)
{
    // Caught before the base class sees the key, which would insert the clipboard unfiltered.
    if (event->matches(QKeySequence::Paste)) {
        pasteText(QApplication::clipboard()->text());
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up: emit stepRequested(1); return;
    case Qt::Key_Down: emit stepRequested(-1); return;
    case Qt::Key_PageUp: emit stepRequested(10); return;
    case Qt::Key_PageDown: emit stepRequested(-10); return;
    default: break;
    }
    const QString typed = event->text();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl combinations go on to the base class as shortcuts, and so do keys such as Backspace,
    // whose text is not printable.
    if (!ctrl && typed.size() == 1 && typed[0].isPrint()) {
        // Typing replaces the selection, so the rules see only what stays on either side. With
        // "1.5" fully selected a "-" is accepted; with the caret behind it and nothing selected it
        // is refused.
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
        if (!rules::acceptsTyped(typed[0], text().left(start), text().mid(end), settings.decimalMode)) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CMyNumericEdit::pasteText(const QString& clipboard)
{
    // setText() below works on a read-only box too, so the check has to be made here.
    if (isReadOnly())
        return;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const auto result = rules::paste(clipboard, text().left(start), text().mid(end), settings.decimalMode, maxLength());
    if (!result) {
        QApplication::beep();
        return;
    }
    // setText() puts the caret at the end, so it is moved back behind the pasted part: "2" pasted
    // between "1" and "3" gives "123" with the caret at 2.
    setText(result->text);
    setCursorPosition(result->caret);
}

void CMyNumericEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's own paste action would insert unfiltered text, so its connection is replaced by
    // one to pasteText().
    if (QAction* pasteAction = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, [this] { pasteText(QApplication::clipboard()->text()); });
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CMyNumericEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The line edit would insert the X11 selection as it is; it goes through the paste filter.
    if (event->button() == Qt::MiddleButton) {
        const QClipboard* clipboard = QApplication::clipboard();
        if (clipboard->supportsSelection() && !isReadOnly()) {
            // With no selection left, pasteText() inserts at the caret instead of replacing the
            // selected text.
            deselect();
            pasteText(clipboard->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CMyNumericEdit::wheelEvent(QWheelEvent* event)
{
    // A wheel passing over the box scrolls the page; only a focused box steps.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta != 0)
        emit stepRequested(delta > 0 ? 1 : -1);
    event->accept();
}

void CMyNumericEdit::onTextChanged()
{
    hideBalloon();
    if (background_ != QColor(Qt::white))
        setBackground(Qt::white);
    // Queued, so receivers run after the current handler has returned; the call is dropped if the
    // box is destroyed first.
    QMetaObject::invokeMethod(this, [this] { emit numericChanged(controlId_); }, Qt::QueuedConnection);
}

void CMyNumericEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    validateNow();
}

bool CMyNumericEdit::validateNow()
{
    const bool editable = isEnabled() && !isReadOnly();
    const rules::Validation v = rules::validate(text(), settings, editable);
    if (!editable)
        restoreText_ = text();
    if (v.valid()) {
        value_ = v.value;
        valid_ = true;
        errorText_.clear();
        restoreText_ = text();
        setBackground(Qt::white);
    } else if (!messageBoxMode) {
        // The number is stored even when it is refused: "150" with a maximum of 100 gives value()
        // 150 and isValid() false.
        value_ = v.value;
        valid_ = false;
        errorText_ = v.message;
        showBalloon(v.message);
        QApplication::beep();
        setBackground(QColor::fromRgb(kInvalidBackground));
    } else {
        // In this mode value_ keeps its earlier number, and the text goes back only after
        // showMessage() has returned.
        errorText_ = v.message;
        if (showMessage)
            showMessage(this, v.message);
        setText(restoreText_);
        hideBalloon();
        setBackground(Qt::white);
        // The initial text became the restore text without a check, so the text put back is
        // validated again.
        valid_ = rules::validate(text(), settings, true).valid();
    }
    emit numericValidated(controlId_);
    return valid_;
}

void CMyNumericEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Disabling hides the tint and the balloon but keeps valid_; enabling brings back the tint
    // from it, while the balloon waits for the next failed validation.
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            setBackground(Qt::white);
        else
            setBackground(valid_ ? QColor(Qt::white) : QColor::fromRgb(kInvalidBackground));
        if (!isEnabled())
            hideBalloon();
    }
}

void CMyNumericEdit::setBackground(const QColor& color)
{
    background_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
    update();
}

void CMyNumericEdit::showBalloon(const QString& text)
{
    // Made at the first error and reused for later ones.
    if (!balloon_)
        balloon_ = new NumericEditBalloon(this);
    balloon_->showMessage(text);
}

void CMyNumericEdit::hideBalloon()
{
    if (balloon_)
        balloon_->hide();
}
