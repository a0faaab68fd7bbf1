#pragma once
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
// model but not the open editor.
class EditGrid : public QTableView {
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

    EditGrid(std::vector<Column> columns, int rows, QWidget* parent = nullptr);
    ~EditGrid() override;

    void setBeginEdit(BeginEdit hook) { beginEdit_ = std::move(hook); }
    void setEndEdit(EndEdit hook) { endEdit_ = std::move(hook); }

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
    const Column& column(int index) const { return columns_.at(size_t(index)); }
    void editorOpened(const QModelIndex& index);
    void editorCommitted(const QModelIndex& index, const QString& text);
    void toggle(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void resolve(CellEdit change);

    std::vector<Column> columns_;
    QStandardItemModel* model_;
    GridCellDelegate* delegate_;
    std::vector<QStringList> choices_;
    BeginEdit beginEdit_;
    EndEdit endEdit_;
    std::optional<CellEdit> editing_;
};
