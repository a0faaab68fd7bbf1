#pragma once
#include "controls/dlg_base.h"
#include "tessary/rules/fixture_check.h"

class QListWidget;
class QPushButton;

// Lists every problem found before saving. The author can go to a problem's channel, or save
// anyway when none of them stops the file from being written and read back.
class CDlgFixtureCheck : public CDlgBase {
    Q_OBJECT
public:
    enum Result { Cancel = 0, SaveAnyway = 1, GoToChannel = 2 };

    explicit CDlgFixtureCheck(const QList<FixtureProblem>& problems, QWidget* parent = nullptr);

    // The channel of the chosen problem (0: the configuration page) after GoToChannel.
    int chosenChannel() const { return chosenChannel_; }
    QListWidget* problemList() const { return list_; }
    QPushButton* goToButton() const { return goTo_; }
    QPushButton* saveAnywayButton() const { return saveAnyway_; }

private:
    void goToChosen();

    QList<FixtureProblem> problems_;
    QListWidget* list_;
    QPushButton* goTo_;
    QPushButton* saveAnyway_;
    int chosenChannel_ = 0;
};
