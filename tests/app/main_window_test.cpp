/*
 * Drives the real main window without a controller, through mouse, keyboard and accessibility, and
 * checks what ribbon and view show. The fixture starts the application on a temporary folder with
 * a made-up port list. A click travels from the ribbon's commandTriggered to the view, which shows
 * a page or emits a request such as connectRequested; signal spies count those requests. The tests
 * play the part of the link themselves by calling setConnected, setBusy and setModelName, because
 * check marks and enabled states follow that state and not the click.
 */
#include "vantor/app/command_ids.h"
#include "vantor/app/dlg_about_kelvo.h"
#include "vantor/page/dlg_base.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/page_table.h"
#include "vantor/app/ribbon_bar.h"
#include "vantor/app/text_log.h"
#include "vantor/app/vantor_app.h"
#include "vantor/app/vantor_view.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace command_id;

namespace {

// One device and one simulator path, because the port box shows the two kinds differently.
const QStringList kFakePorts{QStringLiteral("/dev/ttyS0"), QStringLiteral("/tmp/roomsim-1000/roomsim-42")};

// The text is UTF-8 and serves as the button's text, its accessible name and the accessible name
// of the page it opens.
struct PageCase {
    int command;
    const char* text;
};

// Ribbon order.
constexpr PageCase kPageButtons[] = {
    {kLightScene, "场景配置"},           {kLightLibrarySetting, "灯库配置"},  {kEffectLightProgram, "效果灯编程"},
    {kSoundControl, "声控编程"},         {kAirConditionerProgram, "空调设置"}, {kCentralControlProgram, "中控设置"},
    {kGlobalSetting, "全局设置"},         {kBackupRestore, "备份还原"},
};

QString accessibleName(QObject* object)
{
    // Null when Qt has no accessible interface for the object; the empty name then fails the
    // comparison instead of crashing the test.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        settings_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("state.ini")), QSettings::IniFormat);
        // The list is read afresh on each call, so a test that changes ports_ later changes what
        // the machine seems to have.
        app_ = std::make_unique<CVantorApp>(settings_.get(), [this] { return ports_; }, dir_.path());
        ASSERT_TRUE(app_->initInstance());
        frame_ = app_->mainFrame();
        ribbon_ = frame_->ribbon();
        view_ = frame_->view();
    }

    void TearDown() override
    {
        // The closing test has already closed the window; a second close is skipped here.
        if (frame_->isVisible())
            frame_->close();
        app_->exitInstance();
    }

    QAbstractButton* button(int command) const { return ribbon_->button(command); }

    // Goes through real mouse events, so a disabled button ignores it. Tests rely on that to show
    // that a command does not run.
    void click(int command) { QTest::mouseClick(button(command), Qt::LeftButton); }

    // The view's pages; a page may host child pages of its own.
    QList<CDlgBase*> pages() const
    {
        return view_->widget()->findChildren<CDlgBase*>(QString(), Qt::FindDirectChildrenOnly);
    }

    QList<CDlgBase*> visiblePages() const
    {
        // isVisible also needs visible parents, so the list is empty once the window has been
        // closed.
        QList<CDlgBase*> shown;
        for (CDlgBase* page : pages()) {
            if (page->isVisible())
                shown.append(page);
        }
        return shown;
    }

    QTemporaryDir dir_;
    // Replace it to simulate adapters being plugged in or pulled out; the window notices at its
    // next listing.
    QStringList ports_ = kFakePorts;  // what the machine lists now
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<CVantorApp> app_;
    // These three are borrowed from the application, which has to exist as long as they are used.
    CMainFrame* frame_ = nullptr;
    RibbonBar* ribbon_ = nullptr;
    CVantorView* view_ = nullptr;
};

// Text of the label that names a field; on Linux a combo box's own name is its current text.
QString labelName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible)
        return {};
    // Returns in the first round: only the first label related to the field counts. With no label
    // the result is empty.
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
        Q_UNUSED(relation);
        return label->text(QAccessible::Name);
    }
    return {};
}

}  // namespace

TEST_F(MainWindow, CaptionIsTheProgramNameAndVersionAndIsAccessible)
{
    EXPECT_TRUE(frame_->windowTitle().endsWith(QStringLiteral("V1.1")));
    EXPECT_TRUE(frame_->windowTitle().startsWith(QStringLiteral("vantor")));
    // Assistive technology must read the same text that the title bar shows.
    EXPECT_EQ(accessibleName(frame_), frame_->windowTitle());
}

TEST_F(MainWindow, RibbonHasItsCategoriesAndPanels)
{
    ASSERT_EQ(ribbon_->tabBar()->count(), 2);
    EXPECT_EQ(ribbon_->tabBar()->tabText(0), QStringLiteral("灯光编程"));
    EXPECT_EQ(ribbon_->tabBar()->tabText(1), QStringLiteral("关于"));
    const QList<RibbonCategory*> categories = ribbon_->categories();
    // The size is asserted before indexing, so a missing category stops the test rather than
    // reading past the list. The panel counts below do the same.
    ASSERT_EQ(categories.size(), 2);
    ASSERT_EQ(categories[0]->panels().size(), 3);
    EXPECT_EQ(categories[0]->panels()[0]->caption(), QStringLiteral("编程"));
    EXPECT_EQ(categories[0]->panels()[1]->caption(), QStringLiteral("设备连接"));
    EXPECT_EQ(categories[0]->panels()[2]->caption(), QStringLiteral("场馆"));
    ASSERT_EQ(categories[1]->panels().size(), 1);
    EXPECT_EQ(categories[1]->panels()[0]->caption(), QStringLiteral("关于"));
}

TEST_F(MainWindow, EightPageButtonsInOrderWithTheirTextsAsAccessibleNames)
{
    const QList<int> ids = ribbon_->commandIds();
    // At least eight, not exactly: the ribbon has further commands, and the pages are expected to
    // come first among them.
    ASSERT_GE(ids.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids[i], kPageButtons[i].command);
        QAbstractButton* page = button(ids[i]);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->text(), QString::fromUtf8(kPageButtons[i].text));
        EXPECT_EQ(accessibleName(page), QString::fromUtf8(kPageButtons[i].text));
        // The right id and text are not enough; the button must also sit in the first panel of the
        // first category.
        EXPECT_TRUE(ribbon_->categories()[0]->panels()[0]->isAncestorOf(page));
    }
}

TEST_F(MainWindow, ConnectionPanelHoldsItsItemsWithTheirTexts)
{
    struct Item {
        int command;
        const char* text;
    };
    const Item items[] = {
        {kIpAddressCombo, "IP地址:"}, {kPortCombo, "端   口:"},      {kConnect, "连  接"},
        {kDeviceModel, "设备型号:"},  {kDisconnect, "断  开"},        {kSimulationMode, "模拟模式"},
        {kNetworkSetting, "网络配置"}, {kRestartDevices, "重启设备"}, {kUnnamedButton1, ""},
        {kUnnamedButton2, ""},
    };
    RibbonPanel* panel = ribbon_->categories()[0]->panels()[1];
    for (const Item& item : items) {
        SCOPED_TRACE(item.command);
        QWidget* widget = ribbon_->item(item.command);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(panel->isAncestorOf(widget));
        // A button carries its own name. A combo box or edit field takes it from the label beside
        // it, so both the label relation and the name set on the widget are checked.
        if (qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(accessibleName(widget), QString::fromUtf8(item.text));
        } else {
            EXPECT_EQ(labelName(widget), QString::fromUtf8(item.text));
            EXPECT_EQ(widget->accessibleName(), QString::fromUtf8(item.text));
        }
    }
    // An address may be typed in, while a port can only be chosen from those listed.
    EXPECT_TRUE(ribbon_->comboBox(kIpAddressCombo)->isEditable());
    EXPECT_FALSE(ribbon_->comboBox(kPortCombo)->isEditable());
    EXPECT_EQ(ribbon_->comboBox(kPortCombo)->width(), 108);
    EXPECT_EQ(ribbon_->editBox(kDeviceModel)->width(), 70);
}

TEST_F(MainWindow, StartsWithTheScenePageAndThePortsListedFirstSelected)
{
    // Exactly one page is on show, though the last check finds eight: hidden pages already exist
    // at the start.
    ASSERT_EQ(visiblePages().size(), 1);
    EXPECT_EQ(visiblePages().first(), view_->page(PageId::LightScene));
    EXPECT_TRUE(button(kLightScene)->isChecked());
    EXPECT_EQ(view_->portNames(), kFakePorts);
    EXPECT_EQ(view_->currentPort(), kFakePorts.first());
    EXPECT_EQ(pages().size(), 8);
}

TEST_F(MainWindow, EachPageButtonShowsExactlyItsPageAndChecksOnlyItself)
{
    // Taken before the first click, to compare object identity at the end. A page that was deleted
    // and made anew would differ even if it looked the same.
    QList<CDlgBase*> created = pages();
    // Reverse order so each click changes the page.
    for (int i = 7; i >= 0; --i) {
        // The scene page at index 0 is on show at the start, so index 7 comes first and the scene
        // page is clicked last.
        const PageCase& c = kPageButtons[i];
        SCOPED_TRACE(c.text);
        click(c.command);
        const QList<CDlgBase*> shown = visiblePages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first()->accessibleName(), QString::fromUtf8(c.text));
        EXPECT_EQ(view_->visiblePageCommand(), c.command);
        // Looks at all eight buttons after each click, so a check mark left on the previous page
        // is caught as well.
        for (const PageCase& other : kPageButtons)
            EXPECT_EQ(button(other.command)->isChecked(), other.command == c.command) << other.text;
    }
    // Created once: the same eight pages throughout.
    EXPECT_EQ(pages(), created);
}

TEST_F(MainWindow, ClickingTheVisiblePageAgainKeepsItCheckedAndShown)
{
    // A checkable button would normally lose its mark on a second click; here the mark must keep
    // following the visible page.
    click(kLightScene);
    EXPECT_TRUE(button(kLightScene)->isChecked());
    ASSERT_EQ(visiblePages().size(), 1);
    EXPECT_EQ(visiblePages().first(), view_->page(PageId::LightScene));
}

TEST_F(MainWindow, ItemsWithoutHandlersStayDisabledWhateverHappens)
{
    // Set up before the first click, so that the count at the end covers the disabled items too.
    QSignalSpy triggered(ribbon_, &RibbonBar::commandTriggered);
    const int inert[] = {kSimulationMode, kUnnamedButton1, kUnnamedButton2};
    for (int command : inert)
        click(command);
    // Runs through connected, RDM mode and back, as each change works out the enabled states again
    // and could wrongly switch an item on.
    view_->setConnected(true);
    view_->setBusy(true);
    view_->setBusy(false);
    view_->setConnected(false);
    click(kGlobalSetting);
    for (int command : inert) {
        EXPECT_FALSE(button(command)->isEnabled()) << command;
        EXPECT_FALSE(button(command)->isChecked()) << command;
    }
    EXPECT_TRUE(ribbon_->item(kIpAddressCombo)->isEnabled());
    // The one signal comes from the global settings button; the three clicks on the disabled items
    // added nothing.
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.first().first().toInt(), kGlobalSetting);
}

TEST_F(MainWindow, RdmModeDisablesAllButLibraryPagePortBoxAndDisconnect)
{
    // This call puts the view into RDM mode. The connection is still down, yet disconnect is
    // expected to be usable.
    view_->setBusy(true);
    for (const PageCase& c : kPageButtons)
        EXPECT_EQ(button(c.command)->isEnabled(), c.command == kLightLibrarySetting) << c.text;
    EXPECT_FALSE(button(kConnect)->isEnabled());
    // The way out of a controller that stays in RDM mode.
    EXPECT_TRUE(button(kDisconnect)->isEnabled());
    EXPECT_FALSE(button(kRestartDevices)->isEnabled());
    EXPECT_TRUE(ribbon_->item(kPortCombo)->isEnabled());
    EXPECT_TRUE(button(kAbout)->isEnabled());

    QSignalSpy connects(view_, &CVantorView::connectRequested);
    // Both buttons are disabled, so the page must stay the scene page and no request may go out.
    click(kBackupRestore);
    click(kConnect);
    EXPECT_EQ(view_->visiblePageCommand(), kLightScene);
    EXPECT_EQ(connects.count(), 0);
    QSignalSpy disconnects(view_, &CVantorView::disconnectRequested);
    click(kDisconnect);
    EXPECT_EQ(disconnects.count(), 1);
    // A late command reaching the view directly is dropped too.
    EXPECT_FALSE(view_->handleCommand(kRestartDevices));

    click(kLightLibrarySetting);
    EXPECT_EQ(view_->visiblePageCommand(), kLightLibrarySetting);

    // Leaving the mode must bring the pages and connect back, not just stop new commands from
    // being blocked.
    view_->setBusy(false);
    for (const PageCase& c : kPageButtons)
        EXPECT_TRUE(button(c.command)->isEnabled()) << c.text;
    EXPECT_TRUE(button(kConnect)->isEnabled());
}

TEST_F(MainWindow, ConnectionButtonsAskTheLinkAndShowTheConnectionState)
{
    QSignalSpy connects(view_, &CVantorView::connectRequested);
    QSignalSpy disconnects(view_, &CVantorView::disconnectRequested);
    QSignalSpy restarts(view_, &CVantorView::restartRequested);

    // Not connected is shown by a checked disconnect button; the two marks are opposites
    // throughout this test.
    EXPECT_FALSE(button(kConnect)->isChecked());
    EXPECT_TRUE(button(kDisconnect)->isChecked());
    click(kConnect);
    EXPECT_EQ(connects.count(), 1);
    // Pressing does not check it; only the link's answer does.
    EXPECT_FALSE(button(kConnect)->isChecked());

    // Stands for the answer of the link, which is what moves the mark from disconnect to connect.
    view_->setConnected(true);
    view_->setModelName(QStringLiteral("K-200"));
    EXPECT_TRUE(button(kConnect)->isChecked());
    EXPECT_FALSE(button(kDisconnect)->isChecked());
    EXPECT_EQ(ribbon_->editBox(kDeviceModel)->text(), QStringLiteral("K-200"));

    click(kRestartDevices);
    click(kDisconnect);
    EXPECT_EQ(restarts.count(), 1);
    EXPECT_EQ(disconnects.count(), 1);
}

TEST_F(MainWindow, PortSelectionIsReadBack)
{
    view_->setCurrentPort(kFakePorts.last());
    EXPECT_EQ(view_->currentPort(), kFakePorts.last());
    // The chosen port moves from index 1 of the old list to index 1 of a new one and stays
    // selected, because its name is still listed. The next list lacks it, so the selection falls
    // back to the first entry.
    view_->setPortNames({QStringLiteral("/dev/ttyUSB0"), kFakePorts.last()});
    EXPECT_EQ(view_->currentPort(), kFakePorts.last());
    view_->setPortNames({QStringLiteral("/dev/ttyUSB0")});
    EXPECT_EQ(view_->currentPort(), QStringLiteral("/dev/ttyUSB0"));
}

TEST_F(MainWindow, ApplicationButtonHitsNothing)
{
    QSignalSpy triggered(ribbon_, &RibbonBar::commandTriggered);
    QWidget* appButton = ribbon_->applicationButton();
    ASSERT_TRUE(appButton->isVisible());
    const QPoint centre = appButton->mapTo(ribbon_, appButton->rect().center());
    // The button is visible but transparent to the mouse: the child found at its centre is
    // something else, or nothing. The clicks below are therefore sent to the ribbon at that point.
    EXPECT_NE(ribbon_->childAt(centre), appButton);
    QTest::mouseClick(ribbon_, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(ribbon_, Qt::LeftButton, {}, centre);
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(view_->visiblePageCommand(), kLightScene);
}

TEST_F(MainWindow, AboutOpensModallyEvenInRdmMode)
{
    view_->setBusy(true);
    QString caption;
    bool wasAbout = false;
    // Queued before the click, because the click does not return while the modal dialog is open.
    // The timer fires inside the dialog's own loop, notes what is open and closes it so that the
    // test can go on.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        wasAbout = qobject_cast<CDlgAboutKelvo*>(modal) != nullptr;
        if (modal) {
            caption = modal->windowTitle();
            modal->close();
        }
    });
    // The about button is on the second tab and has to be on show to take a mouse click.
    ribbon_->tabBar()->setCurrentIndex(1);
    click(kAbout);
    EXPECT_TRUE(wasAbout);
    EXPECT_EQ(caption, QStringLiteral("关于"));
}

TEST_F(MainWindow, PagesShowTheDialogBackground)
{
    const QImage image = view_->page(PageId::LightScene)->grab().toImage();
    // Sampled close to the corner, where the page's background is expected rather than one of its
    // controls.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(240, 245, 240));
}

TEST_F(MainWindow, ClosingMarksClosingThenSaysFarewellAndCloses)
{
    QStringList order;
    QObject::connect(view_, &CVantorView::closingStarted, [&] { order << QStringLiteral("closing"); });
    QObject::connect(view_, &CVantorView::farewellRequested, [&] {
        // Records whether the view already counted as closing when the farewell was asked for. The
        // order matters as much as the two signals: closing must be marked first.
        order << (view_->isClosing() ? QStringLiteral("farewell after closing") : QStringLiteral("farewell"));
    });
    EXPECT_TRUE(frame_->close());
    EXPECT_EQ(order, (QStringList{QStringLiteral("closing"), QStringLiteral("farewell after closing")}));
    EXPECT_FALSE(frame_->isVisible());
}

TEST_F(MainWindow, TheLogOpensBelowTheProgramFolder)
{
    TextLog::instance().write("Received: %d", 20);
    // Closed before reading, so that the text has reached the file.
    TextLog::instance().close();
    QFile file(dir_.filePath(QStringLiteral("DebugInfo/DebugInfo0000.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the end is compared, as the text in front of the bracket is not fixed here. It also
    // shows that no line break follows the entry.
    EXPECT_TRUE(file.readAll().endsWith("] Received: 20"));
}

TEST_F(MainWindow, PortBoxNamesSimulatorsShortlyAndGivesTheLinkTheirPaths)
{
    QComboBox* box = ribbon_->comboBox(kPortCombo);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("模拟控制器 1"));
    // The short name hides the path, so the tooltip still gives it in full.
    EXPECT_EQ(box->itemData(1, Qt::ToolTipRole).toString(), kFakePorts.last());
    box->setCurrentIndex(1);
    // The view must hand out the path behind the entry, since the short name is of no use for
    // opening a port.
    EXPECT_EQ(view_->currentPort(), kFakePorts.last());
}

TEST_F(MainWindow, OpeningThePortBoxListsAdaptersPluggedInSinceAndKeepsTheSelection)
{
    QComboBox* box = ribbon_->comboBox(kPortCombo);
    view_->setCurrentPort(kFakePorts.last());
    const QString laterSimulator = QStringLiteral("/tmp/roomsim-1000/roomsim-7");
    // The simulators are mixed in with the devices on purpose: the box is expected to list the
    // devices first, then the simulators, each group in its given order.
    ports_ = {kFakePorts.first(), laterSimulator, kFakePorts.last(), QStringLiteral("ttyUSB0")};

    // Alt+Down opens the list as a user would, and opening it is what makes the box ask for the
    // ports again.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    box->hidePopup();
    EXPECT_EQ(view_->portNames(),
              (QStringList{kFakePorts.first(), QStringLiteral("ttyUSB0"), laterSimulator, kFakePorts.last()}));
    EXPECT_EQ(view_->currentPort(), kFakePorts.last());
    // The number is the simulator's place among those listed, not part of its path. roomsim-42 was
    // number 1 while it was alone and becomes 2 behind roomsim-7, yet it remains the selected
    // port.
    EXPECT_EQ(box->currentText(), QStringLiteral("模拟控制器 2"));

    // The selected port has gone: the first one is selected.
    ports_ = {QStringLiteral("ttyUSB0")};
    box->showPopup();
    box->hidePopup();
    EXPECT_EQ(view_->currentPort(), QStringLiteral("ttyUSB0"));
}

// The keyboard and assistive technology reach each ribbon button the way a click does.
TEST_F(MainWindow, RibbonButtonsRunTheirCommandFromKeyboardAndAccessibility)
{
    // Only the ribbon is under test: its commands must not start a connection here.
    QObject::disconnect(ribbon_, &RibbonBar::commandTriggered, frame_, nullptr);
    // The spy has its own connection, so it still sees the signal after the frame has been cut
    // off.
    QSignalSpy triggered(ribbon_, &RibbonBar::commandTriggered);
    for (int command : {kConnect, kDisconnect, kRestartDevices, kBackupRestore, kLightScene}) {
        QAbstractButton* item = button(command);
        SCOPED_TRACE(item->text().toStdString());
        // Disconnect and the scene page start checked and the others unchecked, so both cases are
        // covered.
        const bool checkedBefore = item->isChecked();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(accessible, nullptr);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        const QStringList names = actions->actionNames();
        // Offered because the button can be checked. Running it must trigger the command without
        // flipping the mark by itself.
        EXPECT_TRUE(names.contains(QAccessibleActionInterface::toggleAction()));

        // The space key is tried for each button; an accessible action joins the list only if the
        // button offers it.
        std::vector<std::pair<std::string, std::function<void()>>> ways{
            {"space key", [&] { QTest::keyClick(item, Qt::Key_Space); }}};
        for (const QString& name : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
            if (names.contains(name))
                ways.emplace_back(name.toStdString(), [actions, name] { actions->doAction(name); });
        }
        for (const auto& [way, act] : ways) {
            SCOPED_TRACE(way);
            triggered.clear();
            act();
            // Some ways send the signal at once, others may need the event loop. Waiting after it
            // has already arrived would look for another one and waste two seconds.
            if (triggered.isEmpty())
                triggered.wait(2000);
            // Exactly one: a way that triggered the command twice would fail here.
            ASSERT_EQ(triggered.size(), 1);
            EXPECT_EQ(triggered.first().first().toInt(), command);
            EXPECT_EQ(item->isChecked(), checkedBefore) << "the check mark follows the program's state only";
        }
    }
}

namespace {

// Whether any pixel of the picture is strongly of one hue: green (lit connect lamp) or red.
bool showsColour(const QImage& image, bool green)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The wanted channel must be above 120 and lead the stronger of the other two by more
            // than 80. Green 200 with red 40 and blue 60 leads by 140 and counts; the page
            // background 240, 245, 240 leads by only 5 and does not.
            const int main = green ? c.green() : c.red();
            const int other = green ? std::max(c.red(), c.blue()) : std::max(c.green(), c.blue());
            if (main > 120 && main - other > 80)
                return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(MainWindow, ConnectionButtonsDrawTheLinkStateAtAGlance)
{
    QAbstractButton* connect = button(kConnect);
    QAbstractButton* disconnect = button(kDisconnect);
    for (QAbstractButton* b : {connect, disconnect})
        EXPECT_FALSE(qobject_cast<QToolButton*>(b)->autoRaise()) << "drawn as a button in every state";

    // Each lamp is checked lit and unlit, as a lamp that was lit all the time would tell nothing.
    // Red belongs to disconnect while the link is down, green to connect while it is up.
    EXPECT_FALSE(showsColour(connect->grab().toImage(), true));
    EXPECT_TRUE(showsColour(disconnect->grab().toImage(), false));
    view_->setConnected(true);
    EXPECT_TRUE(showsColour(connect->grab().toImage(), true));
    EXPECT_FALSE(showsColour(disconnect->grab().toImage(), false));
    EXPECT_TRUE(connect->isChecked());
    EXPECT_FALSE(disconnect->isChecked());
}

// The start-up window of 1024 x 730 shows every page without scrolling sideways, and the whole
// scene page.
TEST_F(MainWindow, EveryPageFitsTheStartUpWindow)
{
    frame_->resize(1024, 730);
    for (const PageCase& c : kPageButtons) {
        SCOPED_TRACE(c.text);
        view_->showPage(c.command);
        // Layout work after a page change is posted as events. They are handled first, so the
        // sizes and scroll bars read below belong to the new page.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QSize area = view_->viewport()->size();
        // What the page needs at least is compared with the area that the view can show. The width
        // counts for each page, the height for the scene page only.
        const QSize needed = view_->widget()->minimumSizeHint();
        EXPECT_LE(needed.width(), area.width());
        EXPECT_FALSE(view_->horizontalScrollBar()->isVisible());
        if (c.command == kLightScene) {
            EXPECT_LE(needed.height(), area.height());
            EXPECT_FALSE(view_->verticalScrollBar()->isVisible());
        }
    }
}

TEST_F(MainWindow, PagesNotBuiltYetSaySoAndTheirButtonsLookIt)
{
    for (const PageCase& c : kPageButtons) {
        // The page table is the reference: an entry without a make function is a page not built
        // yet. Button colour, tooltip and notice must agree with it.
        const PageEntry* entry = pageForCommand(c.command);
        ASSERT_NE(entry, nullptr) << c.text;
        const bool built = entry->make != nullptr;
        auto* pageButton = qobject_cast<QToolButton*>(button(c.command));
        ASSERT_NE(pageButton, nullptr) << c.text;
        // The tile's colour away from its letter: grey for a page not offered yet.
        const QColor tile = pageButton->icon().pixmap(32, 32).toImage().pixelColor(16, 3);
        // Grey has equal red, green and blue and thus saturation 0. Comparing the two truth values
        // checks both ways: a built page with a grey tile fails just as an unbuilt one with a
        // coloured tile does.
        EXPECT_EQ(tile.hsvSaturation() == 0, !built) << c.text;
        EXPECT_EQ(pageButton->toolTip() == QStringLiteral("本页面尚未提供"), !built) << c.text;
        const auto* notice = view_->page(entry->id)->findChild<QLabel*>(QStringLiteral("notOffered"));
        EXPECT_EQ(notice != nullptr, !built) << c.text;
        // Built pages have no such label, so its text can be compared only where one was found.
        if (notice) {
            EXPECT_EQ(notice->text(), QStringLiteral("本页面尚未提供")) << c.text;
        }
    }
}
