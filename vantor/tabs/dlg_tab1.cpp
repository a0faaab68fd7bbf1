/*
 * Builds the motion page of an effect and the modal dialog for its two custom points. In both
 * classes fill() puts a record's values into the widgets, and user input goes back as an edit
 * through editField() or edit(). The page passes its context_, editor_ and key_ on to the dialog,
 * so both work with the same key through the same editor. The figure list depends on names in the
 * data model and is rebuilt when these change.
 */
#include "vantor/tabs/dlg_tab1.h"

#include "vantor/figure/dlg_show_graph.h"
#include "vantor/model/data_model.h"
#include "vantor/tabs/figure_lists.h"
#include "vantor/tabs/tab_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using tab_records::Name;

// addSlider(), addCombo() and addCheck() are given the record field by its Name; the figure box is
// wired by hand because its entry index has to be converted to a byte and back.
CDlgTab1::CDlgTab1(const EffectTabCall& call) : EffectTabBase(call, tab_records::kMotion), key_(call.key)
{
    auto* grid = new QGridLayout;
    figure_ = new QComboBox(this);
    figure_->setMaxVisibleItems(20);
    rebuildFigureList();
    figureButton_ = new QPushButton(QStringLiteral("动作图形"), this);
    customButton_ = new QPushButton(QStringLiteral("自定义"), this);
    auto* figureRow = new QHBoxLayout;
    figureRow->addWidget(figure_, 1);
    figureRow->addWidget(figureButton_);
    figureRow->addWidget(customButton_);
    grid->addWidget(new QLabel(QStringLiteral("动作图形"), this), 0, 0);
    grid->addLayout(figureRow, 0, 1, 1, 2);
    addSlider(grid, 1, 0, QStringLiteral("运行速度"), Name::RunSpeed, 0, 0, 100);
    QComboBox* split = addCombo(tab_controls::splitItems(), Name::Split, tab_controls::kFirstSplit);
    QCheckBox* splitReverse = addCheck(QStringLiteral("拆分反向"), Name::SplitReverse);
    splitReverse->hide();  // kept as answered
    grid->addWidget(new QLabel(QStringLiteral("拆分"), this), 2, 0);
    grid->addWidget(split, 2, 1);
    auto* axes = new QHBoxLayout;
    axes->addWidget(addCheck(QStringLiteral("X轴反向"), Name::XReverse));
    axes->addWidget(addCheck(QStringLiteral("半边反向"), Name::XHalfReverse));
    axes->addSpacing(24);
    axes->addWidget(addCheck(QStringLiteral("Y轴反向"), Name::YReverse));
    axes->addWidget(addCheck(QStringLiteral("半边反向"), Name::YHalfReverse));
    axes->addStretch();
    grid->addLayout(axes, 3, 0, 1, 3);
    addSlider(grid, 4, 0, QStringLiteral("时差(秒)"), Name::TimeDifference, 0, 0, tab_controls::kMostTenths,
              Unit::Tenths);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addEnableRadios());
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(addPreviewButtons());

    // activated fires only for a user's choice, so the setCurrentIndex() calls in fill() and
    // rebuildFigureList() don't write to the record.
    connect(figure_, &QComboBox::activated, this,
            [this](int entry) { editField(Name::Figure, 0, figure_lists::motionByte(entry)); });
    connect(&context_.model, &CDataModel::figureNamesChanged, this, [this](FigureTable table) {
        if (table == FigureTable::Motion)
            rebuildFigureList();
    });
    connect(customButton_, &QPushButton::clicked, this, [this] {
        // exec() runs a nested event loop, so the points can still arrive while the dialog is
        // open.
        CDlgTab1CustomPoints dialog(context_, editor_, key_, this);
        dialog.exec();
    });
    connect(figureButton_, &QPushButton::clicked, this, [this] {
        // The figure is passed as its record byte, not as the row index of the box.
        openFigureDialog(context_, FigureTable::Motion, address().mode, figure_lists::motionByte(figure_->currentIndex()),
                         this);
    });
    addLinkControl(figureButton_);
    addLinkControl(figure_);
    addLinkControl(customButton_);
}

// The selection is kept by index, not by name, so a renamed figure stays selected. With entry 12
// chosen and a new list of 10 entries it falls back to 0; so does the first call, where the index
// is -1.
void CDlgTab1::rebuildFigureList()
{
    const int kept = figure_->currentIndex();
    // clear() and addItems() change the current index on the way; the blocker hides these steps
    // from listeners.
    const QSignalBlocker block(figure_);
    figure_->clear();
    figure_->addItems(figure_lists::motionEntries(context_.model.figureNames(FigureTable::Motion)));
    figure_->setCurrentIndex(kept >= 0 && kept < figure_->count() ? kept : 0);
}

void CDlgTab1::fill(const QByteArray& record)
{
    EffectTabBase::fill(record);
    // A record without this field leaves the box as it is.
    if (const std::optional<int> figure = tab_records::valueOf(record, layout(), Name::Figure))
        figure_->setCurrentIndex(figure_lists::motionEntry(*figure));
}

// Built from layout, model and address alone; no record is passed in, so the values on the page
// play no part.
QByteArray CDlgTab1::stopPreviewFrame() const
{
    return tab_records::headerOnlyFrame(layout(), model(), address(), tab_records::Action::PreviewStop);
}

CDlgTab1CustomPoints::CDlgTab1CustomPoints(PageContext& context, EffectBlockEditor& editor, EffectBlockKey key,
                                           QWidget* parent)
    : EffectTabBase(context, editor, key, parent, tab_records::kCustomPoints, Placement::OwnWindow)
{
    setWindowTitle(QStringLiteral("自定义"));
    glide_ = new QRadioButton(QStringLiteral("滑步"), this);
    jump_ = new QRadioButton(QStringLiteral("跳帧"), this);
    jump_->setChecked(true);
    auto* states = new QButtonGroup(this);
    states->addButton(glide_);
    states->addButton(jump_);
    auto* grid = new QGridLayout;
    for (int point = 1; point <= 2; ++point) {
        grid->addWidget(new QLabel(QStringLiteral("点%1").arg(point), this), point, 0);
        for (int axis = 0; axis < 2; ++axis) {
            auto* edit = new QLineEdit(QStringLiteral("0"), this);
            edit->setValidator(new QIntValidator(0, 255, edit));
            edit->setAccessibleName(QStringLiteral("点%1 %2").arg(point).arg(axis ? "Y" : "X"));
            // The order is X1, Y1, X2, Y2: point 2 with axis 1 lands at (2 - 1) * 2 + 1 = 3.
            // writePoints() and fill() undo this with i % 2 and i / 2.
            edits_[size_t((point - 1) * 2 + axis)] = edit;
            grid->addWidget(new QLabel(axis ? QStringLiteral("Y") : QStringLiteral("X"), this), point, 1 + axis * 2);
            grid->addWidget(edit, point, 2 + axis * 2);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("确定"));
    // Closing before the points have come would drop what was typed: the write waits for them.
    ok_->setEnabled(false);
    ok_->setToolTip(QStringLiteral("正在读取控制器中的自定义点..."));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(glide_);
    stateRow->addWidget(jump_);
    stateRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(stateRow);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        writePoints();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Requested last, because fill() uses ok_, edits_ and the radio buttons, which must exist
    // before a record is shown.
    readAgain(0);
}

// Shared by OK and Enter. A box can still hold an unfinished entry, since the validator lets it
// stand while typing: empty text gives 0, and 300 is clamped to 255.
void CDlgTab1CustomPoints::writePoints()
{
    int values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = std::clamp(edits_[size_t(i)]->text().toInt(), 0, 255);
    const bool glide = glide_->isChecked();
    // layout() here is the record's field layout, not the widget's QLayout.
    const tab_records::Layout& points = layout();
    // The lambda holds copies of the values but only a reference to the layout, which has to
    // outlive the edit. i = 3 writes PointY at index 1 + 3 / 2 = 2.
    edit([&points, values, glide](QByteArray& record) {
        tab_records::set(record, points, Name::RunState, glide ? 1 : 0);
        for (int i = 0; i < 4; ++i)
            tab_records::set(record, points, i % 2 ? Name::PointY : Name::PointX, 1 + i / 2, values[i]);
    });
}

// A record without RunState compares unequal to 1 and so selects jump_; a missing coordinate
// leaves its box unchanged. Coordinates that are present replace whatever was typed.
void CDlgTab1CustomPoints::fill(const QByteArray& record)
{
    ok_->setEnabled(true);
    ok_->setToolTip(QString());
    (tab_records::valueOf(record, layout(), Name::RunState) == 1 ? glide_ : jump_)->setChecked(true);
    for (int i = 0; i < 4; ++i)
        if (const auto value = tab_records::valueOf(record, layout(), i % 2 ? Name::PointY : Name::PointX, 1 + i / 2))
            edits_[size_t(i)]->setText(QString::number(*value));
}

// Returning without the base call keeps the dialog's default button from being pressed, which
// would close it. While OK is disabled, Enter takes the base path like other keys and
// writePoints() isn't called from here.
void CDlgTab1CustomPoints::keyPressEvent(QKeyEvent* event)
{
    // Enter writes and keeps the dialog open; "确定" writes and closes.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ok_->isEnabled()) {
        writePoints();
        return;
    }
    EffectTabBase::keyPressEvent(event);
}
