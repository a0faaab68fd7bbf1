/*
 * Builds a tabbed ribbon of command items and turns button input into command numbers. Panels
 * create the widgets and register them with the bar, whose hash then serves both lookup and state
 * updates. A button's toggle goes through trigger, which emits commandTriggered and afterwards
 * re-reads the states, so a check mark ends up showing the program's state and not the click. The
 * applyingStates_ flag keeps these updates from being taken for new commands.
 */
#include "vantor/app/ribbon_bar.h"

#include "vantor/app/program_icon.h"

#include "controls/refreshing_combo_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSmallRows = 3;
constexpr int kLargeIconSize = 32;

// The corner button: drawn, but every point inside it hits nothing.
class ApplicationButton : public QLabel {
public:
    explicit ApplicationButton(QWidget* parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("applicationButton"));
        setPixmap(programIcon().pixmap(28, 28));
        setAlignment(Qt::AlignCenter);
        setFixedSize(44, 30);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("vantor"));
    }
};

}  // namespace

RibbonPanel::RibbonPanel(const QString& caption, RibbonBar* bar, QWidget* parent)
    : QFrame(parent), caption_(caption), bar_(bar)
{
    setObjectName(QStringLiteral("ribbonPanel"));
    setAccessibleName(caption);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 2);
    outer->setSpacing(2);
    items_ = new QHBoxLayout;
    items_->setSpacing(4);
    // The items take the spare height, which keeps the caption at the bottom edge.
    outer->addLayout(items_, 1);
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("ribbonPanelCaption"));
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);
}

QToolButton* RibbonPanel::addLargeButton(int commandId, const QString& text, const QIcon& icon)
{
    // Closes the open column, so small items added later start a new one to the right of this
    // button.
    currentColumn_ = nullptr;
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setAccessibleName(text);
    button->setIcon(icon);
    button->setIconSize(QSize(kLargeIconSize, kLargeIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setMinimumWidth(64);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    items_->addWidget(button);
    bar_->registerButton(commandId, button);
    return button;
}

// Hands out the column for the next small item and counts a row for it, so it must be called once
// per item added. Seven small items in succession give columns of 3, 3 and 1.
QVBoxLayout* RibbonPanel::smallColumn()
{
    if (!currentColumn_ || rowsInColumn_ == kSmallRows) {
        currentColumn_ = new QVBoxLayout;
        currentColumn_->setSpacing(2);
        items_->addLayout(currentColumn_);
        rowsInColumn_ = 0;
    }
    ++rowsInColumn_;
    return currentColumn_;
}

QToolButton* RibbonPanel::addSmallButton(int commandId, const QString& text)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setAccessibleName(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    smallColumn()->addWidget(button);
    bar_->registerButton(commandId, button);
    return button;
}

// Puts the caption and the field into one row widget that takes over the field as its child, so
// the pair counts as a single row of the column.
QWidget* RibbonPanel::labelled(const QString& label, QWidget* field)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(label, row);
    caption->setBuddy(field);
    layout->addWidget(caption);
    layout->addWidget(field);
    field->setParent(row);
    field->setAccessibleName(label);
    smallColumn()->addWidget(row);
    labels_.append(caption);
    return row;
}

QComboBox* RibbonPanel::addComboBox(int commandId, const QString& label, int width, bool editable)
{
    auto* combo = new RefreshingComboBox(this);
    combo->setEditable(editable);
    combo->setFixedWidth(width);
    labelled(label, combo);
    // The box itself is registered, not its row, so a disabled state greys the box but not its
    // label. Only buttons are connected to trigger, so a choice made here raises no
    // commandTriggered.
    bar_->registerItem(commandId, combo);
    return combo;
}

QLineEdit* RibbonPanel::addEditBox(int commandId, const QString& label, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setFixedWidth(width);
    edit->setReadOnly(true);
    labelled(label, edit);
    bar_->registerItem(commandId, edit);
    return edit;
}

RibbonCategory::RibbonCategory(const QString& name, RibbonBar* bar) : QWidget(bar), name_(name), bar_(bar)
{
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(0);
    layout_->addStretch(1);
}

RibbonPanel* RibbonCategory::addPanel(const QString& caption)
{
    auto* panel = new RibbonPanel(caption, bar_, this);
    // The stretch added in the constructor must stay last to keep panels on the left. With one
    // item in the layout the first panel goes to index 0, and the second then goes to index 1.
    layout_->insertWidget(layout_->count() - 1, panel);
    panels_.append(panel);
    return panel;
}

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ribbonBar"));
    applicationButton_ = new ApplicationButton(this);
    tabs_ = new QTabBar(this);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("ribbonCategories"));
    // The tab index is used directly as the page index, which holds because addCategory appends to
    // both.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    top->addWidget(applicationButton_);
    top->addWidget(tabs_);
    top->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(pages_);

    setAutoFillBackground(true);
    // Colours come from the palette of the visual look.
    setStyleSheet(QStringLiteral(
        "#ribbonCategories { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(base),"
        " stop:1 palette(button)); border: 1px solid palette(mid); }"
        "#ribbonPanel { border-right: 1px solid palette(mid); }"));
}

RibbonCategory* RibbonBar::addCategory(const QString& name)
{
    auto* category = new RibbonCategory(name, this);
    categories_.append(category);
    pages_->addWidget(category);
    tabs_->addTab(name);
    tabs_->setTabToolTip(tabs_->count() - 1, name);
    return category;
}

// Gives nullptr for an unknown number and also for a number whose item is not a button; the two
// lookups below work alike.
QAbstractButton* RibbonBar::button(int commandId) const
{
    return qobject_cast<QAbstractButton*>(items_.value(commandId));
}

QComboBox* RibbonBar::comboBox(int commandId) const
{
    return qobject_cast<QComboBox*>(items_.value(commandId));
}

QLineEdit* RibbonBar::editBox(int commandId) const
{
    return qobject_cast<QLineEdit*>(items_.value(commandId));
}

// A command number may be registered once only. A second item would replace the first in items_,
// which would then get no more state updates, and order_ would hold the number twice.
void RibbonBar::registerItem(int commandId, QWidget* item)
{
    item->setProperty("commandId", commandId);
    items_.insert(commandId, item);
    order_.append(commandId);
}

void RibbonBar::registerButton(int commandId, QAbstractButton* button)
{
    registerItem(commandId, button);
    // A mouse click, the keyboard and the accessibility actions (press and toggle) all flip the
    // check mark first, so this one signal covers them all. The state source then puts the mark
    // back where the program's state says.
    connect(button, &QAbstractButton::toggled, this, [this, commandId] {
        // setChecked in refreshStates emits toggled as well; without this test a mere state update
        // would run a command.
        if (!applyingStates_)
            trigger(commandId);
    });
}

void RibbonBar::setStateSource(StateSource source)
{
    stateSource_ = std::move(source);
    refreshStates();
}

void RibbonBar::refreshStates()
{
    // The flag gets its earlier value back on every way out of the function.
    const QScopedValueRollback<bool> applying(applyingStates_, true);
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        // Until a source is set, the states come from the rules applied to a default-constructed
        // program state.
        const command_rules::CommandState state =
            stateSource_ ? stateSource_(it.key()) : command_rules::stateOf(it.key(), {});
        QWidget* item = it.value();
        item->setEnabled(state.enabled);
        if (auto* button = qobject_cast<QAbstractButton*>(item))
            button->setChecked(state.checked);
    }
}

void RibbonBar::trigger(int commandId)
{
    // Guard against a click racing a state change: a disabled item never acts.
    QWidget* item = items_.value(commandId);
    if (item && item->isEnabled())
        emit commandTriggered(commandId);
    // Runs even if nothing was emitted, because the click has already flipped the mark. Clicking
    // the button of the page already shown unchecks it, and this checks it again if the source
    // still says so.
    refreshStates();
}
