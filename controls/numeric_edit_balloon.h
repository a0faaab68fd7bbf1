#pragma once
#include <QWidget>

class QLabel;

// The warning balloon that a numeric edit shows next to itself: warning icon and message.
class NumericEditBalloon : public QWidget {
    Q_OBJECT
public:
    explicit NumericEditBalloon(QWidget* anchor);

    void showMessage(const QString& text);
    QString text() const;

private:
    QWidget* anchor_;
    QLabel* text_;
};
