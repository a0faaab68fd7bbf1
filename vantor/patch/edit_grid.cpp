/*
 * A table whose cells are edited as text, through a drop-down or as a toggle, with a begin and an
 * end hook around an edit. GridCellDelegate opens the editor and reports to editorOpened(); the
 * commit goes to editorCommitted() and then, from the event loop, to resolve(), which writes the
 * cell and restores it if the end hook refuses. Toggles need no editor and run the same hooks in
 * toggle(). While writes are locked, edits are refused with the reason, and text from an editor
 * already open is offered again. editing_ holds the edit in progress.
 */
#include "vantor/patch/edit_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

namespace {

// The toggle's state lives in this role; the icon is only its picture, so setOn() changes both
// together.
constexpr int kOnRole = Qt::UserRole + 1;
constexpr int kMarkRole = Qt::UserRole + 2;  // the mark's note; a marked cell holds one, maybe empty
const QColor kMarkColour(255, 140, 140);
// Set on an editor once it holds the cell's value; later model changes leave it alone.
const char* const kFilled = "vantorGridFilled";

QIcon toggleImage(bool on)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(1.5, 1.5, 13, 13));
    if (on) {
        painter.setPen(QPen(QColor(0, 140, 40), 2.2));
        painter.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12.5, 4.5)}));
    }
    return QIcon(pixmap);
}

}  // namespace

// Connects the view's editing to the grid: it creates and fills editors but hands their results to
// EditGrid instead of writing to the model.
class GridCellDelegate : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(EditGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const EditGrid::Column& column = grid_->column(index.column());
        QWidget* editor = nullptr;
        if (column.editor == EditGrid::Editor::Text) {
            auto* line = new QLineEdit(parent);
            if (column.maxLength > 0)
                line->setMaxLength(column.maxLength);
            editor = line;
        } else if (column.editor == EditGrid::Editor::DropDown) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            // Typed text is accepted as a value without being added to the list.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(grid_->choices(index.column()));
            // Strong focus leaves out the wheel, so scrolling over the box does not give it focus.
            combo->setFocusPolicy(Qt::StrongFocus);
            editor = combo;
        } else {
            return nullptr;
        }
        editor->setGeometry(option.rect);
        // The view fills the editor after this function returns, so the begin hook runs before the
        // editor's start text is worked out.
        grid_->editorOpened(index);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The view calls this again when the cell's data changes under an open editor; without the
        // check an incoming value would overwrite what the user is typing.
        if (editor->property(kFilled).toBool())
            return;
        editor->setProperty(kFilled, true);
        const QString text = grid_->editorStartText(index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
            // A proposal is replaced by whatever is typed.
            if (index.data(Qt::DisplayRole).toString().isEmpty())
                line->selectAll();
        } else if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setEditText(text);
    }

    // The model argument is ignored on purpose: the grid writes the value in resolve(), where the
    // lock and the end hook can still stop it.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            grid_->editorCommitted(index, line->text());
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            grid_->editorCommitted(index, combo->currentText());
    }

    // A toggle flips on the release of the left button inside its cell, so a release elsewhere
    // changes nothing. While writes are locked, EditGrid::edit() stops the click before it gets
    // here.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (grid_->column(index.column()).editor == EditGrid::Editor::Toggle
            && event->type() == QEvent::MouseButtonRelease && (index.flags() & Qt::ItemIsEnabled)) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
                grid_->toggle(index);
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // Replaces the model's plain tooltip with the grid's combined text, and hides a tip left over
    // from another cell when there is none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem&,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return false;
        const QString text = grid_->cellToolTip(index.row(), index.column());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), text, view);
        return true;
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (grid_->column(index.column()).editor == EditGrid::Editor::Toggle) {
            option->decorationAlignment = Qt::AlignCenter;
            option->displayAlignment = Qt::AlignCenter;
        }
    }

private:
    EditGrid* grid_;
};

// model_ and choices_ take their sizes from columns_, since the parameter has been moved from by
// then; columns_ must therefore stay declared before them in the class.
EditGrid::EditGrid(std::vector<Column> columns, int rows, QWidget* parent)
    : QTableView(parent),
      columns_(std::move(columns)),
      model_(new QStandardItemModel(rows, int(columns_.size()), this)),
      delegate_(new GridCellDelegate(this)),
      choices_(columns_.size())
{
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setShowGrid(true);
    setIconSize(QSize(16, 16));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < int(columns_.size()); ++c) {
        model_->setHeaderData(c, Qt::Horizontal, columns_[size_t(c)].title);
        setColumnWidth(c, columns_[size_t(c)].width);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < int(columns_.size()); ++c) {
            // All cells get an item here, so the accessors below find none only for a row or
            // column outside the table, which they ignore or answer with an empty value.
            auto* item = new QStandardItem;
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Toggle cells go without the editable flag, so the view does not try to open an
            // editor on them; cellEditable() counts them separately.
            if (columns_[size_t(c)].editor == Editor::Text || columns_[size_t(c)].editor == Editor::DropDown)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (columns_[size_t(c)].editor == Editor::Toggle) {
                item->setData(false, kOnRole);
                item->setIcon(toggleImage(false));
            }
            model_->setItem(r, c, item);
        }
    }
}

EditGrid::~EditGrid() = default;

int EditGrid::rowCount() const { return model_->rowCount(); }

QString EditGrid::text(int row, int column) const
{
    const QStandardItem* item = model_->item(row, column);
    return item ? item->text() : QString();
}

// Equal text is skipped, so rewriting the same value causes no change signal.
void EditGrid::setText(int row, int column, const QString& text)
{
    if (QStandardItem* item = model_->item(row, column); item && item->text() != text)
        item->setText(text);
}

bool EditGrid::isOn(int row, int column) const
{
    const QStandardItem* item = model_->item(row, column);
    return item && item->data(kOnRole).toBool();
}

void EditGrid::setOn(int row, int column, bool on)
{
    QStandardItem* item = model_->item(row, column);
    if (!item || item->data(kOnRole).toBool() == on)
        return;
    item->setData(on, kOnRole);
    item->setIcon(toggleImage(on));
}

// The list is copied into a drop-down when its editor is created, so a box already open keeps its
// old choices.
void EditGrid::setChoices(int column, const QStringList& choices)
{
    if (column >= 0 && column < int(choices_.size()))
        choices_[size_t(column)] = choices;
}

QStringList EditGrid::choices(int column) const
{
    return column >= 0 && column < int(choices_.size()) ? choices_[size_t(column)] : QStringList();
}

// Changes the enabled flag alone, so that enabling a row again brings back its editable cells and
// not its toggles as editable.
void EditGrid::setRowEnabled(int row, bool enabled)
{
    for (int c = 0; c < model_->columnCount(); ++c) {
        QStandardItem* item = model_->item(row, c);
        if (!item)
            continue;
        item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
}

// Column 0 can speak for the row because setRowEnabled() changes all its cells together.
bool EditGrid::isRowEnabled(int row) const
{
    const QStandardItem* item = model_->item(row, 0);
    return item && (item->flags() & Qt::ItemIsEnabled);
}

int EditGrid::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// An open editor is not closed by the lock; its commit meets the lock in resolve().
void EditGrid::setWritesLocked(bool locked, const QString& reason)
{
    locked_ = locked;
    lockReason_ = reason;
    viewport()->update();
}

// The note's presence is the mark: an empty string still makes a valid value, and unmarking stores
// an invalid one. The background is cleared only if a mark was set.
void EditGrid::setMark(int row, int column, bool marked, const QString& note)
{
    QStandardItem* item = model_->item(row, column);
    if (!item)
        return;
    if (marked) {
        item->setData(note, kMarkRole);
        item->setData(kMarkColour, Qt::BackgroundRole);
    } else if (item->data(kMarkRole).isValid()) {
        item->setData(QVariant(), kMarkRole);
        item->setData(QVariant(), Qt::BackgroundRole);
    }
}

bool EditGrid::isMarked(int row, int column) const
{
    const QStandardItem* item = model_->item(row, column);
    return item && item->data(kMarkRole).isValid();
}

void EditGrid::setCellToolTip(int row, int column, const QString& text)
{
    if (QStandardItem* item = model_->item(row, column))
        item->setToolTip(text);
}

// Joins the cell's own tip, the mark's note and, on an editable cell while locked, the lock
// reason, one to a line. Empty tips and notes are left out.
QString EditGrid::cellToolTip(int row, int column) const
{
    const QStandardItem* item = model_->item(row, column);
    if (!item)
        return {};
    QStringList parts;
    for (const QString& part : {item->toolTip(), item->data(kMarkRole).toString()}) {
        if (!part.isEmpty())
            parts << part;
    }
    if (locked_ && cellEditable(item->index()))
        parts << lockReason_;
    return parts.join(QLatin1Char('\n'));
}

// Text waiting from a refused commit comes first, even if it is empty. Otherwise the cell's own
// text is used, and an empty cell gets the proposal if a hook for it is set.
QString EditGrid::editorStartText(const QModelIndex& index) const
{
    if (reopenText_)
        return *reopenText_;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty() && proposal_)
        return proposal_(index.row(), index.column());
    return text;
}

bool EditGrid::cellEditable(const QModelIndex& index) const
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    return (index.flags() & Qt::ItemIsEditable) || column(index.column()).editor == Editor::Toggle;
}

void EditGrid::tellLocked(const QModelIndex& index)
{
    QToolTip::showText(viewport()->mapToGlobal(visualRect(index).center()), lockReason_, viewport());
    emit writeRefused(lockReason_);
}

// The view also calls this for clicks and keys that open nothing, so the lock is announced only
// when a toggle was clicked or an editor would have opened. reopening_ lets reopen() through the
// lock.
bool EditGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (locked_ && !reopening_ && cellEditable(index)) {
        const bool toggleClick = column(index.column()).editor == Editor::Toggle && event
                                 && event->type() == QEvent::MouseButtonRelease;
        const bool wouldOpen = column(index.column()).editor != Editor::Toggle
                               && (trigger == AllEditTriggers || (editTriggers() & trigger));
        if (toggleClick || wouldOpen)
            tellLocked(index);
        return false;
    }
    return QTableView::edit(index, trigger, event);
}

void EditGrid::reopen(const QModelIndex& index, const std::optional<QString>& typed)
{
    // This runs from the event loop, and another editor may have opened since; that one is left
    // alone.
    if (!index.isValid() || state() == QAbstractItemView::EditingState)
        return;
    reopenText_ = typed;
    reopening_ = true;
    // The editor is created and filled within this call, so both reopen members are needed just
    // for its duration and are cleared straight after.
    edit(index);
    reopening_ = false;
    reopenText_.reset();
}

void EditGrid::editorOpened(const QModelIndex& index)
{
    CellEdit edit;
    edit.row = index.row();
    edit.column = index.column();
    // This is the text in the cell, not a proposal the editor may start with, so accepting a
    // proposal counts as a change from empty.
    edit.oldText = text(edit.row, edit.column);
    editing_ = edit;
    if (beginEdit_)
        beginEdit_(edit.row, edit.column, edit.oldText);
}

void EditGrid::editorCommitted(const QModelIndex& index, const QString& newText)
{
    // A commit is taken once: editing_ is cleared below, so a repeated commit from the closing
    // editor, or one for another cell, is dropped.
    if (!editing_ || editing_->row != index.row() || editing_->column != index.column())
        return;
    CellEdit edit = *editing_;
    editing_.reset();
    edit.newText = newText;
    // The editor is still closing; a message box from the hook must not run inside its commit.
    QTimer::singleShot(0, this, [this, edit] { resolve(edit); });
}

void EditGrid::resolve(CellEdit change)
{
    // Read now and not taken from oldText, because the cell may have been updated while the editor
    // was open; a refusal must restore the latest value.
    const QString current = text(change.row, change.column);
    if (locked_) {
        // Nothing can be sent now; the typed text waits in its editor for the link.
        if (change.newText == current)
            return;
        const QModelIndex index = model_->index(change.row, change.column);
        setCurrentIndex(index);
        tellLocked(index);
        // Queued so that the editor opens after this call has finished. If writes are still locked
        // at the next commit, the text comes round again the same way; Escape ends it.
        QTimer::singleShot(0, this, [this, index, typed = change.newText] { reopen(index, typed); });
        return;
    }
    // The cell shows the new text while the end hook runs. If a cell holds 1, the user types 5 and
    // the hook returns false, 1 is put back and the editor reopens on it. Without a hook the text
    // simply stays.
    setText(change.row, change.column, change.newText);
    if (!endEdit_ || endEdit_(change))
        return;
    setText(change.row, change.column, current);
    const QModelIndex index = model_->index(change.row, change.column);
    selectRow(change.row);
    setCurrentIndex(index);
    setFocus();
    QTimer::singleShot(0, this, [this, index] { reopen(index, std::nullopt); });
}

// Reached by mouse through the delegate and by the space bar through keyPressEvent(), which does
// not pass edit(), so the lock is checked here as well.
void EditGrid::toggle(const QModelIndex& index)
{
    if (locked_) {
        tellLocked(index);
        return;
    }
    CellEdit edit;
    edit.row = index.row();
    edit.column = index.column();
    edit.oldOn = isOn(edit.row, edit.column);
    edit.newOn = !edit.oldOn;
    if (beginEdit_)
        beginEdit_(edit.row, edit.column, QString());
    // The new state is set before the end hook, so the hook sees it in the grid; a refusal sets
    // the old one back.
    setOn(edit.row, edit.column, edit.newOn);
    if (endEdit_ && !endEdit_(edit))
        setOn(edit.row, edit.column, edit.oldOn);
}

void EditGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex index = currentIndex();
    // Space is taken here before the view can use it for selection or editing; a disabled cell or
    // an open editor leaves it to the base class.
    if (event->key() == Qt::Key_Space && index.isValid() && column(index.column()).editor == Editor::Toggle
        && (index.flags() & Qt::ItemIsEnabled) && state() != QAbstractItemView::EditingState) {
        toggle(index);
        return;
    }
    QTableView::keyPressEvent(event);
}

void EditGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Escape closes without a commit: the edit is over and nothing changes.
    editing_.reset();
    // Must follow the reset: after Tab the base class opens the next cell's editor from here, and
    // clearing editing_ later would lose that new edit.
    QTableView::closeEditor(editor, hint);
}
