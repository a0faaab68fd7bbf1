/*
 * Shows an EffectBlockEditor as a modal dialog: clicks go to the editor, and its signals set the
 * tabs, pages, radio buttons and header. The rules stay in the editor, so a tab click is a request
 * that it may refuse. Widgets updated from the editor must not report back as user input, which is
 * why tab signals are blocked. openFor loads a block and runs the dialog, and done closes the
 * editor again.
 */
#include "vantor/effect/dlg_effect_light_scene_program.h"

#include "vantor/effect/block_editor.h"
#include "vantor/link/link_status.h"
#include "vantor/page/user_prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

// The selection is not used here; prepare passes one to the editor for each block, so the same
// dialog serves them all.
CDlgEffectLightSceneProgram::CDlgEffectLightSceneProgram(PageContext& context, const TimeLineSelection&,
                                                         QWidget* parent)
    : CDlgBase(parent), context_(context)
{
    setWindowTitle(QStringLiteral("场景编程"));
    editor_ = std::make_unique<EffectBlockEditor>(context.sender, context.scheduler, context.model,
                                                  [&context] { return context.link.modelCode(); });
    editor_->attach(context.dispatcher);
    // rebuildTabs calls this once per tab, and the stack passed as parent owns the page returned.
    factory_ = [](const effect_tabs::Tab&, QWidget* parent) {
        auto* label = new QLabel(effect_tabs::kNotBuiltYet, parent);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };

    group_ = new QLineEdit(this);
    fixtureType_ = new QLineEdit(this);
    fixtureCount_ = new QLineEdit(this);
    // Display only: the texts come from the editor through headerChanged.
    for (QLineEdit* edit : {group_, fixtureType_, fixtureCount_})
        edit->setReadOnly(true);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("组别"), this));
    header->addWidget(group_);
    header->addWidget(new QLabel(QStringLiteral("灯具型号"), this));
    header->addWidget(fixtureType_, 2);
    header->addWidget(new QLabel(QStringLiteral("灯具数量"), this));
    header->addWidget(fixtureCount_);

    tabBar_ = new QTabBar(this);
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(true);
    pages_ = new QStackedWidget(this);
    pages_->setMinimumSize(640, 360);
    noTabs_ = new QLabel(QStringLiteral("该组没有可编程的通道功能。"), this);
    noTabs_->setAlignment(Qt::AlignCenter);
    noTabs_->hide();
    graphic_ = new QRadioButton(QStringLiteral("图形"), this);
    manual_ = new QRadioButton(QStringLiteral("手动"), this);
    stateNote_ = new QLabel(this);
    stateNote_->setObjectName(QStringLiteral("stateNote"));
    stateNote_->setStyleSheet(QStringLiteral("color: rgb(139,0,0);"));
    stateNote_->hide();
    auto* radios = new QHBoxLayout;
    radios->addWidget(stateNote_);
    radios->addStretch();
    radios->addWidget(graphic_);
    radios->addWidget(manual_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(tabBar_);
    layout->addWidget(pages_, 1);
    layout->addWidget(noTabs_);
    layout->addLayout(radios);

    connect(tabBar_, &QTabBar::currentChanged, this, &CDlgEffectLightSceneProgram::onTabRequested);
    // clicked is emitted for user clicks and not for setChecked, so the manualChanged handler
    // below can set the buttons without calling the editor again.
    connect(graphic_, &QRadioButton::clicked, this, [this] { editor_->chooseGraphic(); });
    connect(manual_, &QRadioButton::clicked, this, [this] { editor_->chooseManual(); });
    connect(editor_.get(), &EffectBlockEditor::tabsRebuilt, this, &CDlgEffectLightSceneProgram::rebuildTabs);
    connect(editor_.get(), &EffectBlockEditor::currentTabChanged, this, [this](int index) {
        // Without the block, setCurrentIndex would emit currentChanged and send the editor's own
        // choice back to it through onTabRequested.
        const QSignalBlocker block(tabBar_);
        tabBar_->setCurrentIndex(index);
        pages_->setCurrentIndex(index);
    });
    connect(editor_.get(), &EffectBlockEditor::manualChanged, this, [this](bool manual) {
        (manual ? manual_ : graphic_)->setChecked(true);
    });
    connect(editor_.get(), &EffectBlockEditor::stateNotWritten, this, [this] {
        stateNote_->setText(QStringLiteral("控制器没有回应，手动/图形状态尚未写入，请再点一次。"));
        stateNote_->show();
    });
    // A change of state in either direction takes the note down.
    connect(editor_.get(), &EffectBlockEditor::manualChanged, stateNote_, &QLabel::hide);
    connect(&context.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected)
            editor_->linkLost();
    });
    connect(editor_.get(), &EffectBlockEditor::headerChanged, this, [this] {
        group_->setText(editor_->groupText());
        fixtureType_->setText(editor_->fixtureType());
        fixtureCount_->setText(editor_->fixtureCount());
    });
}

// Defined where EffectBlockEditor is complete, as its unique_ptr requires.
CDlgEffectLightSceneProgram::~CDlgEffectLightSceneProgram() = default;

// Fills the tab bar and the page stack in one loop, so the same index means the same tab in both.
// Signals are blocked because removing and adding tabs moves the current index, which would look
// like user requests.
void CDlgEffectLightSceneProgram::rebuildTabs()
{
    const QSignalBlocker block(tabBar_);
    while (tabBar_->count() > 0)
        tabBar_->removeTab(0);
    while (pages_->count() > 0) {
        QWidget* page = pages_->widget(0);
        // removeWidget takes the page out of the stack without deleting it, hence the deleteLater.
        pages_->removeWidget(page);
        page->deleteLater();
    }
    for (const effect_tabs::Tab& tab : editor_->tabs()) {
        tabBar_->addTab(tab.name);
        pages_->addWidget(factory_(tab, pages_));
    }
    tabBar_->setMinimumHeight(tabBar_->sizeHint().height());
    // A group without tabs shows the note in place of bar and pages.
    const bool any = !editor_->tabs().empty();
    tabBar_->setVisible(any);
    pages_->setVisible(any);
    noTabs_->setVisible(!any);
    // The graphic/manual state travels in the manual tab's record, so without that tab both
    // buttons are disabled and the tooltip says why.
    graphic_->setEnabled(editor_->hasManualTab());
    manual_->setEnabled(editor_->hasManualTab());
    const QString why = editor_->hasManualTab() ? QString() : QStringLiteral("该组不支持手动编程");
    graphic_->setToolTip(why);
    manual_->setToolTip(why);
}

// The bar has already moved when this runs. If the editor is on tab 0 and refuses tab 2, the bar
// is set back to 0. The page is not turned here; that happens in the currentTabChanged handler.
void CDlgEffectLightSceneProgram::onTabRequested(int index)
{
    const EffectBlockEditor::Refusal refusal = editor_->selectTab(index);
    if (refusal == EffectBlockEditor::Refusal::None)
        return;
    {
        const QSignalBlocker block(tabBar_);
        tabBar_->setCurrentIndex(editor_->currentTab());
    }
    // Told after the bar is back and its signals work again, so the message appears over the right
    // tab.
    context_.prompts.tell(EffectBlockEditor::refusalText(refusal), QStringLiteral("提示"));
}

// open comes first because the caption depends on the selection it stores; show then sends the
// current tab's read.
void CDlgEffectLightSceneProgram::prepare(const TimeLineSelection& selection)
{
    editor_->open(selection);
    setWindowTitle(editor_->caption());
    editor_->show();
}

// The block is prepared before exec, which returns only when the dialog is closed.
void CDlgEffectLightSceneProgram::openFor(const TimeLineSelection& selection)
{
    prepare(selection);
    exec();
}

// accept() and reject() of a QDialog both end here, so closing the editor at this point covers
// either way out. Answers still under way then no longer count.
void CDlgEffectLightSceneProgram::done(int result)
{
    editor_->close();
    CDlgBase::done(result);
}
