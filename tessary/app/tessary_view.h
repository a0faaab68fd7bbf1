#pragma once
#include <QWidget>

class CDlgLight;
class TessaryPrompts;

// The view: shows the main page and carries the file commands New, Open and Save and the
// question asked before the window closes.
class CTessaryView : public QWidget {
    Q_OBJECT
public:
    CTessaryView(TessaryPrompts& prompts, QWidget* parent = nullptr);

    CDlgLight* mainPage() const { return page_; }

    void onFileNew();
    void onFileOpen();
    // True when the file was written.
    bool onFileSave();
    // True when the window may close.
    bool queryClose();

private:
    TessaryPrompts& prompts_;
    CDlgLight* page_;
};
