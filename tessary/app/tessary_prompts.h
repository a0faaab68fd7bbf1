#pragma once
#include <QString>

class QDialog;

// Everything modal that tessary's window and pages need, behind one seam so they run headless
// in tests. On screen they are the prompt boxes vantor uses too (controls/prompt_boxes.h).
class TessaryPrompts {
public:
    enum class Answer { Yes, No, Cancel };
    // The button a question starts on, the one Enter presses.
    enum class Preselected { Yes, No };

    virtual ~TessaryPrompts() = default;

    // Empty when the user cancelled. The save dialog asks before overwriting and starts at
    // `proposed` (a whole path, or a bare name in the last folder).
    virtual QString chooseSaveFile(const QString& proposed) = 0;
    virtual QString chooseOpenFile(const QString& folder) = 0;
    virtual bool askYesNo(const QString& text, const QString& caption, Preselected preselected = Preselected::Yes) = 0;
    virtual Answer askYesNoCancel(const QString& text, const QString& caption) = 0;
    virtual void tell(const QString& text, const QString& caption) = 0;
    // Runs a modal dialog and gives its result code.
    virtual int runModal(QDialog& dialog) = 0;
};

inline const QString kPromptCaption = QStringLiteral("提示");
