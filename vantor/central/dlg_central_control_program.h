/*
 * Declares the page that stands between the user's controls and the editor it owns. The ribbon
 * hook starts the editor's work when the page is shown, and the accessors hand out the live
 * widgets, which remain the page's property. Widget pointers are null or absent from the maps
 * until the build methods have run in the constructor.
 */
#pragma once
#include "vantor/central/central_control_editor.h"
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"

#include <QList>

#include <map>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// "中控设置": pick a code, teach it, write or erase its sequences on each medium, set cheer and
// boo, test it, and set the central-control options. State and frames live in
// CentralControlEditor; this class maps the controls onto it.
class CDlgCentralControlProgram : public CDlgBase {
    Q_OBJECT
public:
    CDlgCentralControlProgram(PageContext& context, QWidget* parent = nullptr);
    ~CDlgCentralControlProgram() override;

    void onShownByRibbon() override { editor_->showPage(); }
    CentralControlEditor& editor() { return *editor_; }

    // The widgets of one grid line. `boxes` holds twelve entries from left to right; the learning
    // buttons stay null in a row that cannot learn.
    struct RowControls {
        QList<QLineEdit*> boxes;
        QPushButton* learn = nullptr;
        QPushButton* stopLearning = nullptr;
        QPushButton* write = nullptr;
        QPushButton* erase = nullptr;
    };
    QComboBox* codeCombo() const { return codeCombo_; }
    // Throws for a medium that has no row in the table.
    const RowControls& row(code_rows::Medium medium) const { return rows_.at(medium); }
    QComboBox* cheerCombo() const { return cheer_; }
    QComboBox* booCombo() const { return boo_; }
    QPushButton* testButton() const { return test_; }
    QPushButton* multiCodeButton() const { return multiCode_; }
    QRadioButton* optionRadio(CentralControlEditor::Option option, bool second) const;
    QSlider* frequencySlider() const { return frequencySlider_; }
    QComboBox* frequencyCombo() const { return frequencyCombo_; }
    QLabel* hint() const { return hint_; }

private:
    QWidget* buildCodeBar();
    QWidget* buildRows();
    QWidget* buildOptions();
    void applyConnection(bool connected);
    void fillRow(code_rows::Medium medium, const QByteArray& bytes);
    void showOptions();
    void showCheerAndBoo(bool cheer, bool boo);
    void writeRow(code_rows::Medium medium);
    void eraseRow(code_rows::Medium medium);
    void refuseWithoutCode();

    // A reference from the page context, so the prompts have to outlive the page.
    UserPrompts& prompts_;
    // Owned here and not by a Qt parent, so it is destroyed before the child widgets are.
    std::unique_ptr<CentralControlEditor> editor_;
    // True while code sets the controls; handlers that check it then do not treat the change as
    // the user's.
    bool filling_ = false;

    QComboBox* codeCombo_ = nullptr;
    QComboBox* cheer_ = nullptr;
    QComboBox* boo_ = nullptr;
    QPushButton* test_ = nullptr;
    QPushButton* multiCode_ = nullptr;
    QPushButton* cheerBooSetting_ = nullptr;
    std::map<code_rows::Medium, RowControls> rows_;
    // Keyed by the option's number; the pair is the left and the right button.
    std::map<int, std::pair<QRadioButton*, QRadioButton*>> optionRadios_;
    QSlider* frequencySlider_ = nullptr;
    QComboBox* frequencyCombo_ = nullptr;
    QLabel* hint_ = nullptr;
    // Controls enabled and disabled with the connection. A control missing here keeps its own
    // enabled state.
    QList<QWidget*> writing_;
};

CDlgBase* makeCentralControlProgramPage(PageContext& context, QWidget* parent);
