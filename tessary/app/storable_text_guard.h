#pragma once
#include "tessary/fixture/fixture_text_rules.h"

class QLineEdit;
class TessaryPrompts;

// Refuses, as it is typed or pasted, text that the fixture file could not hold: the edit goes
// back to its previous text and a message says which character is the trouble.
void guardStorableText(QLineEdit* edit, fixture_text_rules::TextPlace place, TessaryPrompts& prompts);
