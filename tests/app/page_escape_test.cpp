// Esc on a page of the program's window: the page stays, whichever page and wherever the focus.
#include "vantor/app/command_ids.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/vantor_app.h"
#include "vantor/app/vantor_view.h"
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_light_library_setting.h"
#include "vantor/patch/edit_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts the whole program anew for each test, with its settings in an INI file in a temporary
// folder and a port lister that finds nothing, so the user's own settings and serial ports play no
// part. Members are destroyed in reverse order: the app goes before the settings it points to, and
// the folder goes last.
class PageEscape : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        settings_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("state.ini")), QSettings::IniFormat);
        app_ = std::make_unique<CVantorApp>(settings_.get(), [] { return QStringList(); }, dir_.path());
        ASSERT_TRUE(app_->initInstance());
        view_ = app_->mainFrame()->view();
        // Qt reports a focus widget only inside the active window; without this, focusWidget()
        // could stay null and the tests could not find the child that holds the focus.
        QApplication::setActiveWindow(app_->mainFrame());
    }

    void TearDown() override
    {
        app_->mainFrame()->close();
        app_->exitInstance();
    }

    // The event loop runs once after the key, so a close or hide that was merely queued has taken
    // effect before the caller checks the page.
    void pressEscape(QWidget* target)
    {
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<CVantorApp> app_;
    CVantorView* view_ = nullptr;
};

struct EscapeCase {
    const char* what;
    int command;
    PageId page;
};

TEST_F(PageEscape, EscOnAPageLeavesItShown)
{
    const EscapeCase cases[] = {
        {"scene page", command_id::kLightScene, PageId::LightScene},
        {"effect page", command_id::kEffectLightProgram, PageId::EffectLightProgram},
        {"backup page", command_id::kBackupRestore, PageId::BackupRestore},
        {"sound page", command_id::kSoundControl, PageId::SoundControlProgram},
    };
    for (const EscapeCase& c : cases) {
        ASSERT_TRUE(view_->showPage(c.command)) << c.what;
        CDlgBase* page = view_->page(c.page);
        page->setFocus();
        // Esc goes first to whatever holds the focus, as a user's key would, then to the page
        // directly, so the page gets the key even if a child consumed the first one.
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : page;
        pressEscape(focused);
        pressEscape(page);
        EXPECT_TRUE(page->isVisible()) << c.what;
        EXPECT_EQ(view_->visiblePageCommand(), c.command) << c.what;
    }
}

TEST_F(PageEscape, LeavingALampCellEditorWithEscKeepsThePage)
{
    ASSERT_TRUE(view_->showPage(command_id::kLightLibrarySetting));
    auto* library = static_cast<CDlgLightLibrarySetting*>(view_->page(PageId::LightLibrarySetting));
    library->showChild(CDlgLightLibrarySetting::Child::LampConfiguration);
    EditGrid* grid = library->lampConfiguration()->grid();
    int textColumn = -1;
    // Stops at the first text column, because textColumn is then no longer negative; -1 afterwards
    // means there is none.
    for (int column = 0; column < grid->model()->columnCount() && textColumn < 0; ++column) {
        if (grid->column(column).editor == EditGrid::Editor::Text)
            textColumn = column;
    }
    ASSERT_GE(textColumn, 0);
    const QModelIndex cell = grid->model()->index(0, textColumn);
    // As while a controller is connected: no controller here, and offline the grid opens no editor.
    grid->setWritesLocked(false, {});
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    ASSERT_TRUE(grid->editorOpen()) << "the lamp grid takes no edit here";
    // The open editor should hold the focus now, so the first Esc goes to it and not to the grid.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    pressEscape(editor);
    EXPECT_FALSE(grid->editorOpen());
    // The first Esc is used up by closing the editor. This second one arrives with no editor open,
    // and must not close the page either.
    pressEscape(QApplication::focusWidget() ? QApplication::focusWidget() : grid);
    EXPECT_TRUE(library->isVisible());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(view_->visiblePageCommand(), command_id::kLightLibrarySetting);
}

}  // namespace
