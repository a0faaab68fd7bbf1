#pragma once
#include "tessary/fixture/fixture_text_rules.h"

#include <QString>

#include <functional>

class QLineEdit;
class TessaryPrompts;

// Refuses, as it is typed or pasted, text that the fixture file could not hold: the edit goes
// back to its previous text and a message says which character is the trouble. `accepted` hears
// every text the edit keeps and never a refused one; a slot of its own on textChanged would
// still be handed the refused text after the edit went back.
void guardStorableText(QLineEdit* edit, fixture_text_rules::TextPlace place, TessaryPrompts& prompts,
                       std::function<void(const QString& text)> accepted = {});
