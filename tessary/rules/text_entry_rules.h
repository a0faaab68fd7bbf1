#pragma once
#include <QString>

#include "tessary/fixture/fixture_text_rules.h"

// Texts typed into the editors must survive the file: GBK only, and none of the bytes that end
// a text or split a token there.
namespace text_entry_rules {

// Empty when the text can be stored at that place; otherwise the message that refuses it.
QString refusal(const QString& text, fixture_text_rules::TextPlace place);

}  // namespace text_entry_rules
