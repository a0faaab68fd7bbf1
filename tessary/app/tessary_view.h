#pragma once
#include <QStringList>
#include <QWidget>

#include "tessary/fixture/fixture_definition.h"

class CDlgLight;
class TessaryPrompts;

// The view: shows the main page and carries the document: the file being edited, the file
// commands New, Open, Save and Save As, and the question asked before edits would be lost.
class CTessaryView : public QWidget {
    Q_OBJECT
public:
    CTessaryView(TessaryPrompts& prompts, QWidget* parent = nullptr);

    CDlgLight* mainPage() const { return page_; }

    // Empty until the first save or open.
    QString currentFile() const { return currentFile_; }
    // Something a file would hold differs from the file last saved or opened (or the empty
    // fixture after New).
    bool isModified() const;
    // Where vantor may keep its library folder; the first that exists is where a new file is
    // proposed.
    void setLibraryFolderCandidates(const QStringList& folders) { libraryFolders_ = folders; }
    QString libraryFolder() const;

    void onFileNew();
    void onFileOpen();
    // Saves to the current file, or asks where as Save As does. True when the file was written.
    bool onFileSave();
    bool onFileSaveAs();
    // True when the window may close.
    bool queryClose();

signals:
    // The current file changed (open, first save, save as, new).
    void currentFileChanged(const QString& path);
    void saved(const QString& path);

private:
    enum class Destination { CurrentFile, Ask };
    bool save(Destination destination);
    // False when the user cancelled or the save did not happen.
    bool offerToSave(bool withCancel);
    void markUnmodified();
    void setCurrentFile(const QString& path);

    TessaryPrompts& prompts_;
    CDlgLight* page_;
    QString currentFile_;
    QStringList libraryFolders_;
    FixtureDefinition saved_;
};
