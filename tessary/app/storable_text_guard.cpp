/*
 * Watches an edit's textChanged, remembers the last text that passed, and puts it back when a new
 * one is refused.
 */
#include "tessary/app/storable_text_guard.h"

#include <QLineEdit>

#include <algorithm>
#include <memory>

#include "tessary/app/tessary_prompts.h"
#include "tessary/rules/text_entry_rules.h"

void guardStorableText(QLineEdit* edit, fixture_text_rules::TextPlace place, TessaryPrompts& prompts,
                       std::function<void(const QString& text)> onAccepted)
{
    // Shared, so the handler can update it between calls. The prompts are held by reference and
    // must outlive the edit.
    auto accepted = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, place, accepted, &prompts, onAccepted](const QString& text) {
        const QString refusal = text_entry_rules::refusal(text, place);
        if (refusal.isEmpty()) {
            *accepted = text;
            if (onAccepted)
                onAccepted(text);
            return;
        }
        // Typing one bad character after "ab" in "abcd" leaves the caret at 3; 3 - (5 - 4) puts it
        // back at 2.
        const int caret = std::max(0, edit->cursorPosition() - static_cast<int>(text.size() - accepted->size()));
        edit->setText(*accepted);
        edit->setCursorPosition(std::min(caret, static_cast<int>(accepted->size())));
        prompts.tell(refusal, kPromptCaption);
    });
}
