#pragma once
#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include <functional>

#include "controls/numeric_edit_rules.h"

class NumericEditBalloon;

// An edit box for one decimal number with bounds. It filters typing and pasting, validates on
// focus loss, shows what is wrong in a warning balloon (or a message box) and tints itself.
// The owner sets `settings` before use and reads value() and isValid() after validated().
class CMyNumericEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr QRgb kInvalidBackground = qRgb(255, 224, 139);

    CMyNumericEdit(const QString& initialText, float minimum, float maximum, QWidget* parent = nullptr);
    ~CMyNumericEdit() override;

    numeric_edit_rules::Settings settings;
    // Report errors in a message box and then put the restore text back.
    bool messageBoxMode = false;
    // The message box of message-box mode; replaceable so it runs headless.
    std::function<void(QWidget* parent, const QString& text)> showMessage;

    // The identifier sent with the notifications (the dialog's control number).
    void setControlId(int id) { controlId_ = id; }
    int controlId() const { return controlId_; }

    float value() const { return value_; }
    bool isValid() const { return valid_; }
    QString errorText() const { return errorText_; }
    QString restoreText() const { return restoreText_; }
    QColor backgroundColor() const { return background_; }
    bool balloonVisible() const;
    QString balloonText() const;

    // Runs the focus-loss validation now.
    bool validateNow();
    // Pastes text through the same filter as the clipboard.
    void pasteText(const QString& clipboard);

signals:
    // After every change of the text (queued, as a posted message would be).
    void numericChanged(int controlId);
    // Right after each validation on focus loss.
    void numericValidated(int controlId);
    // Up/Down/PageUp/PageDown, or the wheel while the box has the focus: a spin partner steps.
    void stepRequested(int delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onTextChanged();
    void setBackground(const QColor& color);
    void showBalloon(const QString& text);
    void hideBalloon();

    int controlId_ = 0;
    float value_ = 0;
    bool valid_ = true;
    QColor background_ = Qt::white;
    QString errorText_;
    QString restoreText_;
    QPointer<NumericEditBalloon> balloon_;
};
