#pragma once
#include "vantor/page/connection_controls.h"

#include <QStringList>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class QStandardItemModel;
class GridCellDelegate;

// An editable report grid shared by the lamp, group and RDM tables: text, drop-down and
// two-image toggle cells, a hook when editing starts and one when it ends (with the old value)
// that may refuse the edit. A refused edit puts the cell's value back and opens the editor
// again; that happens on the next turn of the event loop, never from inside the editor's own
// commit. Values set while a cell is being edited (answers from the controller) reach the
// model but not the open editor. While its writes are locked (no controller) no editor opens
// and no toggle flips; an editor already open keeps what was typed until it can be sent.
class EditGrid : public QTableView, public connection_controls::WriteLockable {
    Q_OBJECT
public:
    enum class Editor { None, Text, DropDown, Toggle };
    struct Column {
        QString title;
        int width = 100;
        Editor editor = Editor::None;
        int maxLength = 0;  // text editors: longest text typed, 0 = no limit
    };
    struct CellEdit {
        int row = -1;
        int column = -1;
        QString oldText;  // text cells and drop-downs
        QString newText;
        bool oldOn = false;  // toggles
        bool newOn = false;
    };
    // Returns the message-free verdict: false puts the old value back and edits the cell again.
    using EndEdit = std::function<bool(const CellEdit& edit)>;
    using BeginEdit = std::function<void(int row, int column, const QString& oldText)>;
    // What a text editor opened on an empty cell starts with (empty: nothing).
    using Proposal = std::function<QString(int row, int column)>;

    EditGrid(std::vector<Column> columns, int rows, QWidget* parent = nullptr);
    ~EditGrid() override;
    using QAbstractItemView::edit;

    void setBeginEdit(BeginEdit hook) { beginEdit_ = std::move(hook); }
    void setEndEdit(EndEdit hook) { endEdit_ = std::move(hook); }
    void setProposal(Proposal hook) { proposal_ = std::move(hook); }

    void setWritesLocked(bool locked, const QString& reason) override;
    bool writesLocked() const { return locked_; }

    // A marked cell is drawn red; its note joins the cell's tooltip.
    void setMark(int row, int column, bool marked, const QString& note = {});
    bool isMarked(int row, int column) const;
    // The cell's own tooltip (a note on where its value came from).
    void setCellToolTip(int row, int column, const QString& text);
    // What hovering the cell shows: its tooltip, its mark's note, and why it cannot be edited.
    QString cellToolTip(int row, int column) const;

    int rowCount() const;
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    bool isOn(int row, int column) const;
    void setOn(int row, int column, bool on);
    // Entries of a drop-down column.
    void setChoices(int column, const QStringList& choices);
    QStringList choices(int column) const;
    // A disabled row is grey and cannot be edited.
    void setRowEnabled(int row, bool enabled);
    bool isRowEnabled(int row) const;

    // The row the user selected last (0-based), or -1.
    int selectedRow() const;
    bool isEditing() const { return editing_.has_value(); }
    // A cell editor is open (also while a refused cell is edited again).
    bool editorOpen() const { return state() == QAbstractItemView::EditingState; }

    // For the delegate.
    QString editorStartText(const QModelIndex& index) const;
    const Column& column(int index) const { return columns_.at(size_t(index)); }
    void editorOpened(const QModelIndex& index);
    void editorCommitted(const QModelIndex& index, const QString& text);
    void toggle(const QModelIndex& index);

signals:
    // An edit was turned away while writes are locked; `reason` says why.
    void writeRefused(const QString& reason);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void resolve(CellEdit change);
    void reopen(const QModelIndex& index, const std::optional<QString>& typed);
    bool cellEditable(const QModelIndex& index) const;
    void tellLocked(const QModelIndex& index);

    std::vector<Column> columns_;
    QStandardItemModel* model_;
    GridCellDelegate* delegate_;
    std::vector<QStringList> choices_;
    BeginEdit beginEdit_;
    EndEdit endEdit_;
    Proposal proposal_;
    std::optional<CellEdit> editing_;
    bool locked_ = false;
    QString lockReason_;
    // Text a reopened editor starts with instead of the cell's (what was typed while locked).
    std::optional<QString> reopenText_;
    bool reopening_ = false;
};
