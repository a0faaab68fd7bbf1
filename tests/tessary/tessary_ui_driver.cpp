/*
 * Works widgets through mouse, keys and signals, so that the program's own handlers run. The small
 * helpers are combined by addEntry, which must hook onModal before it clicks, because the dialog
 * is run while that click is still being handled. A failed ASSERT leaves only the helper it stands
 * in, and the caller goes on.
 */
#include "tessary_ui_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "controls/my_numeric_edit.h"
#include "controls/spin_buttons.h"
#include "tessary_scripted_prompts.h"
#include "tessary/app/dlg_channel_def.h"
#include "tessary/app/dlg_new.h"
#include "tessary/fixture/fixture_vocabulary.h"

namespace ui {

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

void choose(QComboBox* list, int position)
{
    list->setCurrentIndex(position);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand.
    emit list->activated(position);
}

void chooseText(QComboBox* list, const QString& text)
{
    const int position = list->findText(text);
    ASSERT_GE(position, 0) << text.toStdString();
    choose(list, position);
}

void type(QWidget* box, const QString& text)
{
    box->setFocus();
    // With the old text selected, the first key replaces it. An empty text sends no keys and so
    // leaves the old one.
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    QTest::keyClicks(box, text);
    if (auto* numeric = qobject_cast<CMyNumericEdit*>(box))
        numeric->validateNow();
}

void pressSpin(QWidget* page, int spinId, int delta)
{
    // Spin buttons are found by object name: id 1017 looks for "c1017".
    auto* spin = page->findChild<SpinButtons*>(QStringLiteral("c%1").arg(spinId));
    ASSERT_NE(spin, nullptr) << spinId;
    for (int i = 0; i < std::abs(delta); ++i)
        click(delta > 0 ? spin->upButton() : spin->downButton());
}

void addEntry(CDlgChannelDef& page, TessaryScriptedPrompts& prompts, const EntryInput& wanted)
{
    bool ran = false;
    prompts.onModal = [&](QDialog& dialog) {
        auto& editor = dynamic_cast<CDlgNew&>(dialog);
        ran = true;
        chooseText(editor.kindList(), fixture_vocabulary::functionKindLabel(wanted.kind));
        EXPECT_EQ(editor.indexShown(), wanted.index >= 1);
        // The wanted index counts from 1, list positions from 0.
        if (wanted.index >= 1)
            choose(editor.indexList(), wanted.index - 1);
        type(editor.nameBox(), wanted.name);
        EXPECT_TRUE(CDlgNew::chooseValue(editor.firstList(), wanted.first));
        EXPECT_TRUE(CDlgNew::chooseValue(editor.lastList(), wanted.last));
        EXPECT_TRUE(CDlgNew::chooseValue(editor.defaultList(), wanted.defaultValue));
        editor.minRateSlider()->setValue(wanted.minRate);
        editor.maxRateSlider()->setValue(wanted.maxRate);
        click(editor.okButton());
        return editor.result();
    };
    click(page.newButton());
    // The hook refers to locals of this call, so it must not outlive it.
    prompts.onModal = nullptr;
    EXPECT_TRUE(ran) << "the entry editor did not open";
}

}  // namespace ui
