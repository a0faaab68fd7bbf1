#pragma once
#include <QScrollArea>

class CMyColorButton;
class QComboBox;

// The channel list: 50 rows of a numbered button and a type list; rows above the count hidden.
// It only shows and reports; the channel page decides what a choice does.
class CDlgScroll : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kRows = 50;

    explicit CDlgScroll(QWidget* parent = nullptr);

    void showRows(int count);
    int shownRows() const { return shown_; }
    void setRowType(int channel, int type);  // type -1: no choice
    void highlight(int channel);             // 0: none
    CMyColorButton* rowButton(int channel) const;
    QComboBox* typeList(int channel) const;

signals:
    void rowClicked(int channel);
    void typeChosen(int channel, int type);

private:
    QWidget* rows_[kRows];
    CMyColorButton* buttons_[kRows];
    QComboBox* types_[kRows];
    int shown_ = 0;
};
