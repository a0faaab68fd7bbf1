/*
 * Checks how the number of the chosen look travels from the settings through the main frame to the
 * ribbon's window colour. Each test keeps its settings in an ini file in its own temporary
 * directory, so the user's settings are not touched and tests do not affect each other. The frame
 * reads the stored look when it is built, so the settings have to be ready before it.
 */
#include "vantor/app/application_look.h"
#include "vantor/page/dlg_base.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/ribbon_bar.h"
#include "vantor/app/vantor_view.h"

#include <QApplication>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QColor ribbonColour(const CMainFrame& frame)
{
    return frame.ribbon()->palette().color(QPalette::Window);
}

QColor windowColourOf(int id)
{
    // fromRgb ignores the alpha part, so the expected colour is opaque.
    return QColor::fromRgb(application_look::lookFor(id).window);
}

}  // namespace

// The ini file does not exist yet, so both the stored look and the ribbon show the default.
TEST(ApplicationLook, DefaultIs210AndTheFrameAppliesIt)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("state.ini")), QSettings::IniFormat);
    EXPECT_EQ(application_look::storedLook(settings), 210);
    CMainFrame frame(settings);
    EXPECT_EQ(ribbonColour(frame), windowColourOf(210));
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
}

// The inner block ends the first frame and its settings, and the destructor of QSettings writes
// the file. The second object then reads from disk what a new start would find.
TEST(ApplicationLook, SelectedLookIsStoredAndAppliedAtTheNextStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        CMainFrame frame(settings);
        frame.selectApplicationLook(216);
        EXPECT_EQ(ribbonColour(frame), windowColourOf(216));
    }
    QSettings reread(path, QSettings::IniFormat);
    EXPECT_EQ(reread.value(QStringLiteral("ApplicationLook")).toInt(), 216);
    CMainFrame frame(reread);
    EXPECT_EQ(ribbonColour(frame), windowColourOf(216));
    // Pages keep the plain colours whatever the look.
    EXPECT_EQ(frame.view()->page(PageId::LightScene)->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText));
}

// An unknown number gives look 215, which is not the default of 210 used when nothing is stored.
TEST(ApplicationLook, LooksAreDistinctAndUnknownOnesShowTheBlueOfficeLook)
{
    const int known[] = {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219};
    for (int id : known)
        EXPECT_EQ(application_look::lookFor(id).id, id);
    for (int id : {0, 211, 214, 220, -1})
        EXPECT_EQ(application_look::lookFor(id).id, 215) << id;
    EXPECT_NE(windowColourOf(215), windowColourOf(216));
    EXPECT_NE(windowColourOf(210), windowColourOf(215));
}

// The text "blue" cannot be converted to a number, so the entry counts as missing and gives 210,
// not the 215 that lookFor gives for unknown numbers.
TEST(ApplicationLook, GarbageInTheSettingsFallsBackToTheDefault)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("state.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("ApplicationLook"), QStringLiteral("blue"));
    EXPECT_EQ(application_look::storedLook(settings), 210);
}
