#pragma once
#include <QLineEdit>

// Shows a speed as "SSsHH". Nothing can be typed; its spin arrows change it, and so do the
// arrow keys (hundredths) and page keys (seconds) while it has the focus.
class CMyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CMyEdit(QWidget* parent = nullptr);

    void stepSeconds(int delta);
    void stepHundredths(int delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
