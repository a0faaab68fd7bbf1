#include "tessary/rules/text_entry_rules.h"

#include <gtest/gtest.h>

namespace {

using fixture_text_rules::TextPlace;

struct TextCase {
    const char* utf8;
    TextPlace place;
    bool refused;
};

const TextCase kCases[] = {
    {"Spot 575", TextPlace::HeaderText, false},
    {"東方獅光", TextPlace::HeaderText, false},  // a '{' trail byte is harmless
    {"a,b", TextPlace::HeaderText, false},        // commas are fine in the header texts
    {"a,b", TextPlace::SectionName, true},
    {"a}b", TextPlace::HeaderText, true},
    {"say \"x\"", TextPlace::SectionName, true},
    {"say \"x\"", TextPlace::HeaderText, false},
    {"line\nbreak", TextPlace::HeaderText, true},
    {"cr\r", TextPlace::SectionName, true},
    {"😀", TextPlace::HeaderText, true},           // outside GBK
    {"ﾃ", TextPlace::SectionName, true},           // half-width katakana: not in GBK
    {"亮度", TextPlace::SectionName, false},
    {"亇", TextPlace::HeaderText, true},          // GBK 81 7D: its trail byte is a closing brace
};

TEST(TextEntry, RefusesWhatTheFileCannotHold)
{
    for (const TextCase& c : kCases) {
        const QString message = text_entry_rules::refusal(QString::fromUtf8(c.utf8), c.place);
        EXPECT_EQ(!message.isEmpty(), c.refused) << c.utf8 << " " << message.toStdString();
    }
}

}  // namespace
