#pragma once
#include <QString>

#include "tessary/fixture/fixture_definition.h"

class CDlgChannelDef;
class CDlgLightConfiguration;
class CDlgNew;
class QComboBox;
class QWidget;
class TessaryScriptedPrompts;

// Drives tessary's pages the way a user does: clicks, chosen list items, typed text.
namespace ui {

void click(QWidget* widget);
void choose(QComboBox* list, int position);  // as a user picks an item
void chooseText(QComboBox* list, const QString& text);
void type(QWidget* box, const QString& text);  // replaces the text by typing it, then leaves the box
void pressSpin(QWidget* page, int spinId, int delta);

struct EntryInput {
    int kind;
    int index;  // -1: the index list is hidden
    QString name;
    int first;
    int last;
    int defaultValue;
    int minRate = 0;
    int maxRate = 0;
};
// Adds an entry through "新建" and the entry editor on the selected channel.
void addEntry(CDlgChannelDef& page, TessaryScriptedPrompts& prompts, const EntryInput& entry);

}  // namespace ui
