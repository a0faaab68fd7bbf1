#pragma once
#include <QColor>
#include <QPushButton>
#include <QRect>

// A push button painted by hand in a face colour the page chooses (page and slot selectors,
// group toggles). Disabled buttons keep their colours and only show a silver border, so a
// row of selectors stays readable while the controller is busy.
class CMyColorButton : public QPushButton {
    Q_OBJECT
public:
    enum State { Normal = 0, MouseOver = 1, Disabled = 3 };

    static constexpr QRgb kDefaultFace = qRgb(243, 243, 243);
    static constexpr QRgb kSelectedFace = qRgb(255, 162, 50);
    static constexpr QRgb kUnselectedFace = qRgb(225, 230, 234);
    static constexpr QRgb kSilverBorder = qRgb(192, 192, 192);

    explicit CMyColorButton(QWidget* parent = nullptr);
    explicit CMyColorButton(const QString& caption, QWidget* parent = nullptr);

    // Changes the caption; the next paint shows it.
    void setCaption(const QString& caption);

    QColor faceColor() const { return face_; }
    // Takes effect at the next paint; callers repaint with update().
    void setFaceColor(const QColor& color) { face_ = color; }
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color) { textColor_ = color; }
    // When off the border stays silver whatever the state and no focus rectangle is drawn.
    bool frameAndFocus() const { return frameAndFocus_; }
    void setFrameAndFocus(bool on) { frameAndFocus_ = on; }

    State state() const { return state_; }
    bool isTracking() const { return tracking_; }
    // The rectangle of the last paint.
    QRect itemRect() const { return itemRect_; }

    // The border colour a state shows.
    static QColor borderColor(State state, bool frameAndFocus);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHoverState(bool over);

    State state_ = Normal;
    bool tracking_ = false;
    QColor textColor_ = Qt::black;
    QColor face_ = QColor::fromRgb(kDefaultFace);
    bool frameAndFocus_ = true;
    QRect itemRect_;
};
