// The central-control page against the simulated controller over a pty, through the real link.
#include "vantor/central/dlg_central_control_program.h"

#include "pty_controller_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using code_rows::Medium;

namespace {

// The upper limit for one wait in milliseconds, not a fixed delay: waitFor() polls a condition.
constexpr int kWaitMs = 20000;

// Starts a fresh simulator, link and page for each test, so no test sees records stored by another
// one.
class CentralAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.modelCode = 0xB3;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        // The cast is unchecked and holds only while the factory really creates a
        // CDlgCentralControlProgram.
        page.reset(static_cast<CDlgCentralControlProgram*>(makeCentralControlProgramPage(*rig->context, nullptr)));
        page->show();
        rig->connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        // The link must be up before the page is told that it is shown, because that is when it
        // asks for the options. The wait after it matters too: option edits are held back until
        // the first answer has arrived.
        page->onShownByRibbon();
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return page->editor().optionsArrived(); }, kWaitMs));
    }
    void TearDown() override
    {
        // The page goes first because it was built on the rig's context.
        page.reset();
        rig.reset();
    }

    // The record is copied out inside withController(), so the caller can examine it after the
    // controller has been handed back.
    QByteArray simRecord(const QString& name)
    {
        QByteArray record;
        rig->simulator().withController([&](roomsim::RoomController& c) { record = c.state().record(name); });
        return record;
    }
    // Waits until the leading boxes show the expected texts. Boxes past the end of `expected` are
    // not looked at, so {"", ""} stands for a row that has been blanked.
    bool boxesRead(Medium medium, const QStringList& expected)
    {
        return PtyControllerRig::waitFor([&] {
            const auto& boxes = page->row(medium).boxes;
            for (int i = 0; i < expected.size(); ++i)
                if (boxes.at(i)->text() != expected.at(i))
                    return false;
            return true;
        }, kWaitMs);
    }

    std::unique_ptr<PtyControllerRig> rig;
    std::unique_ptr<CDlgCentralControlProgram> page;
};

TEST_F(CentralAgainstSimulator, ARowWrittenIsReadBackAndErasedAgain)
{
    page->codeCombo()->setCurrentIndex(111);
    const auto& up = page->row(Medium::Upstream).boxes;
    up.at(0)->setText(QStringLiteral("1A"));
    up.at(1)->setText(QStringLiteral("b2"));
    QTest::mouseClick(page->row(Medium::Upstream).write, Qt::LeftButton);

    // Away and back: the controller's answer shows what was written.
    page->codeCombo()->setCurrentIndex(112);
    // Waiting for code 112's empty row makes sure that the typed texts are gone before 111 is read
    // again.
    ASSERT_TRUE(boxesRead(Medium::Upstream, {"", ""}));
    page->codeCombo()->setCurrentIndex(111);
    // The second box was typed as b2 and comes back as B2, which shows that the text was filled in
    // from bytes and is not the typed one left standing.
    EXPECT_TRUE(boxesRead(Medium::Upstream, {"1A", "B2", ""}));

    QTest::mouseClick(page->row(Medium::Upstream).erase, Qt::LeftButton);
    page->codeCombo()->setCurrentIndex(112);
    page->codeCombo()->setCurrentIndex(111);
    EXPECT_TRUE(boxesRead(Medium::Upstream, {"", ""}));
}

TEST_F(CentralAgainstSimulator, InfraredLearningIsAnsweredAndTheTestFrameReachesTheController)
{
    page->codeCombo()->setCurrentIndex(3);
    QTest::mouseClick(page->row(Medium::Infrared).learn, Qt::LeftButton);
    // The simulated remote's code for code 3: 13 23 33 43.
    EXPECT_TRUE(boxesRead(Medium::Infrared, {"13", "23", "33", "43"}));

    QTest::mouseClick(page->testButton(), Qt::LeftButton);
    // The code is the fourth byte, 03 here. The frame crosses the link after the click, so the
    // record is polled and not read once.
    EXPECT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(QStringLiteral("central-test")) == QByteArray::fromHex("EA05E103FF"); }, kWaitMs));
}

TEST_F(CentralAgainstSimulator, OptionsAreWrittenWholeAndReadBack)
{
    // Two separate edits, and the wait ends once one stored record holds both. Index 7 is
    // frequency 8, as the list starts at 1. The size is compared first, so bytes 6 and 10 are read
    // only from a full record.
    QTest::mouseClick(page->optionRadio(CentralControlEditor::Option::ServiceCall, true), Qt::LeftButton);
    page->frequencyCombo()->setCurrentIndex(7);
    ASSERT_TRUE(PtyControllerRig::waitFor([&] {
        const QByteArray stored = simRecord(QStringLiteral("central-control"));
        return stored.size() == 20 && quint8(stored[6]) == 1 && quint8(stored[10]) == 8;
    }, kWaitMs));

    // A fresh page reads the same options from the controller.
    page.reset(static_cast<CDlgCentralControlProgram*>(makeCentralControlProgramPage(*rig->context, nullptr)));
    // A new page starts with the service call off and frequency 1, so the values checked below can
    // only have come from the controller.
    page->onShownByRibbon();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return page->editor().optionsArrived(); }, kWaitMs));
    EXPECT_TRUE(page->optionRadio(CentralControlEditor::Option::ServiceCall, true)->isChecked());
    EXPECT_EQ(page->frequencyCombo()->currentText(), QStringLiteral("8"));
}

}  // namespace
