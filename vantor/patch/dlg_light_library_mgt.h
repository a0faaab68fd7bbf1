#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"

#include <QStringList>
#include <QUrl>

#include <functional>

class EditGrid;
class QLabel;
class QListWidget;
class QPushButton;

// The library manager: the controller's 20 library slots beside the library files on the PC;
// "<<" names a slot after a file and loads the file into it.
class CDlgLightLibraryMgt : public CDlgBase {
    Q_OBJECT
public:
    static constexpr int kSlots = 20;

    explicit CDlgLightLibraryMgt(PageContext& context, QWidget* parent = nullptr);

    EditGrid* slotList() const { return slots_; }
    QListWidget* fileList() const { return files_; }
    QPushButton* loadButton() const { return load_; }
    QPushButton* readSlotsButton() const { return readSlots_; }
    QPushButton* listFilesButton() const { return listFiles_; }
    QPushButton* deleteAllButton() const { return deleteAll_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* openFolderButton() const { return openFolder_; }
    QLabel* folderLabel() const { return folderPath_; }

    // How "打开文件夹" shows a folder; the desktop's file manager unless replaced.
    using FolderOpener = std::function<bool(const QUrl& folder)>;
    void setFolderOpener(FolderOpener opener) { openFolderWith_ = std::move(opener); }
    QStringList slotNames() const { return rows_; }
    int total() const { return total_; }

    // The folder "标准灯具库文件" in the program's folder.
    QString libraryFolder() const;
    // "刷新" of the file list.
    void listLibraryFiles();
    // "<<".
    void loadSelectedFile();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The library folder exists and its path is on show; false when it cannot be created.
    bool ensureLibraryFolder();
    void openLibraryFolder();
    // The slot table as the model holds it.
    void showSlotTable();
    void showRows();
    void refreshFileFlags();
    void slotRowClicked(int row);
    void sendSlotTable(int count);
    void updateEnabling();

    PageContext& context_;
    EditGrid* slots_;
    QListWidget* files_;
    QPushButton* load_;
    QPushButton* readSlots_;
    QPushButton* listFiles_;
    QPushButton* deleteAll_;
    QPushButton* save_;
    QPushButton* openFolder_;
    QLabel* folderPath_;
    FolderOpener openFolderWith_;
    QStringList rows_;
    int total_ = 0;
    int lastClicked_ = -1;
};
