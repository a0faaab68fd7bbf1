// The one offline rule, per kind of control: a button is disabled and says why, keeping its own
// tooltip for later; a lockable control stays enabled and is locked with the reason.
#include "vantor/page/connection_controls.h"
#include "vantor/page/page_texts.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Stands in for a page's grid: a QWidget, so that it fits the list of controls, and a
// WriteLockable that records the last call for the test to read.
class LockableProbe : public QWidget, public connection_controls::WriteLockable {
public:
    void setWritesLocked(bool locked, const QString& reason) override
    {
        // The parameters hide the members of the same name, so this-> is needed.
        this->locked = locked;
        this->reason = reason;
    }
    bool locked = false;
    QString reason;
};

}  // namespace

TEST(ConnectionControls, ButtonsAndLockableControlsFollowTheLinkAndSayWhy)
{
    // One button with a tooltip and one without: going online must bring back the first text and
    // leave the second empty.
    QPushButton withTip(QStringLiteral("刷新"));
    withTip.setToolTip(QStringLiteral("从控制器读取"));
    QPushButton plain(QStringLiteral("全部删除"));
    LockableProbe grid;
    QWidget page;
    QWidget* note = connection_controls::makeOfflineNote(&page);

    struct Step {
        bool connected;
        bool buttonsEnabled;
        QString withTipText;
        QString plainText;
        bool locked;
    };
    // Offline and online come twice. The second round would fail if the offline reason had been
    // saved as the button's own tooltip.
    const Step steps[] = {
        {false, false, page_texts::needsConnection(), page_texts::needsConnection(), true},
        {true, true, QStringLiteral("从控制器读取"), QString(), false},
        {false, false, page_texts::needsConnection(), page_texts::needsConnection(), true},
        {true, true, QStringLiteral("从控制器读取"), QString(), false},
    };
    for (const Step& step : steps) {
        connection_controls::enableWhenConnected({&withTip, &plain, &grid, note}, step.connected);
        EXPECT_EQ(withTip.isEnabled(), step.buttonsEnabled) << step.connected;
        EXPECT_EQ(plain.isEnabled(), step.buttonsEnabled) << step.connected;
        EXPECT_EQ(withTip.toolTip(), step.withTipText) << step.connected;
        EXPECT_EQ(plain.toolTip(), step.plainText) << step.connected;
        EXPECT_TRUE(grid.isEnabled()) << "a lockable control stays readable";
        EXPECT_EQ(grid.locked, step.locked) << step.connected;
        // The page is never shown, so isVisible() would be false in every step; isHidden() tells
        // whether the note itself was hidden.
        EXPECT_EQ(note->isHidden(), step.connected) << "the note is there only offline";
        // The reason matters only while the control is locked; what it holds online is left open.
        if (step.locked) {
            EXPECT_EQ(grid.reason, page_texts::needsConnection());
        }
    }
}
