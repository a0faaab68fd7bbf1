#pragma once
#include <QString>

#include <functional>

class QWidget;
struct PageContext;

// The parts of the sound page that other folders build: the ambient-light sub-page and the
// two editors the time line opens. While an entry is empty the page shows `notYetText` in its
// place (the sub-page) or says it when the menu command is chosen (the editors).
struct SoundPageParts {
    // The ambient-light sub-page, made once with the page.
    std::function<QWidget*(PageContext& context, QWidget* parent)> makeAmbientPage;
    // The page chose ambient program 1-10 (the sub-page shows "循环轮数：" only for 9 and 10).
    std::function<void(QWidget* ambientPage, int program)> showAmbientProgram;
    // "编辑" on a group row: the step program of one group in one slice.
    std::function<void(PageContext& context, int program, int group, int slice, QWidget* parent)> openSceneEditor;
    // "声控顺序设置" on the master row: the order of one slice. The page's own editor unless set.
    std::function<void(PageContext& context, int program, int slice, QWidget* parent)> openOrderEditor;
    QString notYetText = QStringLiteral("此功能尚未提供");
};

// What the program's sound page is built with.
SoundPageParts soundPageParts();
