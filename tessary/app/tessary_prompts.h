#pragma once
#include <QString>

class QDialog;

// Everything modal that tessary's window and pages need, behind one seam so they run headless
// in tests. Message boxes carry Chinese buttons whatever translation is loaded.
class TessaryPrompts {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~TessaryPrompts() = default;

    // Empty when the user cancelled. The save dialog asks before overwriting.
    virtual QString chooseSaveFile() = 0;
    virtual QString chooseOpenFile() = 0;
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
    virtual Answer askYesNoCancel(const QString& text, const QString& caption) = 0;
    virtual void tell(const QString& text, const QString& caption) = 0;
    // Runs a modal dialog and gives its result code.
    virtual int runModal(QDialog& dialog) = 0;
};

inline const QString kPromptCaption = QStringLiteral("提示");
