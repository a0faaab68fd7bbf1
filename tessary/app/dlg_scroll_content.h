#pragma once
#include <QScrollArea>

#include "tessary/fixture/fixture_definition.h"

class CMyColorButton;

// The entry list of one channel: a button per entry (at most 30 shown), the chosen one
// highlighted.
class CDlgScrollContent : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kButtons = 30;

    explicit CDlgScrollContent(QWidget* parent = nullptr);

    void showEntries(const QList<FunctionEntry>& entries);
    void highlight(int entry);  // -1: none
    CMyColorButton* entryButton(int entry) const { return buttons_[entry]; }

signals:
    void entryClicked(int entry);

private:
    CMyColorButton* buttons_[kButtons];
};
