/*
 * Walks the text character by character and returns a message naming the first one that cannot be
 * stored, testing GBK first and then the encoded bytes against the place.
 */
#include "tessary/rules/text_entry_rules.h"

#include "common/gbk_text.h"

namespace text_entry_rules {

QString refusal(const QString& text, fixture_text_rules::TextPlace place)
{
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character, so the message shows it whole; a high
        // surrogate at the very end counts as one unit.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // Line breaks would be invisible inside the quotes, so they are named in words.
        const QString shown = character == u"\r" ? QStringLiteral("回车") : character == u"\n" ? QStringLiteral("换行") : character;
        if (!gbk::canEncode(character))
            return QStringLiteral("字符“%1”无法保存到灯具库文件中。").arg(shown);
        if (fixture_text_rules::firstUnstorableByte(gbk::encode(character), place) >= 0)
            return QStringLiteral("灯具库文件不能保存字符“%1”。").arg(shown);
        i += length;
    }
    return {};
}

}  // namespace text_entry_rules
