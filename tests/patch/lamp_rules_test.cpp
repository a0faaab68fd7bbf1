// What the lamp and group tables accept, as tables of cases.
#include "vantor/patch/lamp_rules.h"
#include "vantor/patch/patch_texts.h"

#include <gtest/gtest.h>

using lamp_rules::LampColumn;

namespace {

// One row of the table. The text goes to checkLampCell for its column, and message says what has
// to come back. An empty QString is not the same as nullopt: the cell is still refused, but with
// nothing to tell the user.
struct CellCase {
    const char* name;
    LampColumn column;
    QString text;
    std::optional<QString> message;  // nullopt: accepted
};

}  // namespace

TEST(LampRules, CellChecks)
{
    // Two library names go in, and the list is filled up with numbered entries to 20. That is why
    // "5#" is accepted as a model below and "21#" is not.
    const QStringList models = lamp_rules::modelList({QStringLiteral("Beam 230"), QStringLiteral("摇头灯")});
    // A hanzi takes two bytes in GBK and a Latin letter one, so eight hanzi make 16 bytes and one
    // more letter makes 17. Cut to 16 bits, 70000 would turn into 4464, and 256 cut to one byte
    // would be 0; both must be refused with the range, not stored as another number.
    const std::vector<CellCase> cases = {
        {"eight hanzi fill the 16 bytes", LampColumn::Name, QStringLiteral("舞台左侧摇头灯一"), std::nullopt},
        {"17 bytes", LampColumn::Name, QStringLiteral("舞台左侧摇头灯一A"), patch_texts::nameTooLong()},
        {"16 letters", LampColumn::Name, QStringLiteral("ABCDEFGHIJKLMNOP"), std::nullopt},
        {"outside GBK", LampColumn::Name, QStringLiteral("灯😀"), patch_texts::nameNotGbk().arg(QStringLiteral("灯😀"))},
        {"a library name", LampColumn::Model, QStringLiteral("摇头灯"), std::nullopt},
        {"blanks around an entry", LampColumn::Model, QStringLiteral("  Beam 230 "), std::nullopt},
        {"an empty slot's entry", LampColumn::Model, QStringLiteral("5#"), std::nullopt},
        {"not in the list", LampColumn::Model, QStringLiteral("21#"), patch_texts::wrongModel()},
        {"empty model: refused without a message", LampColumn::Model, QString(), QString()},
        {"address", LampColumn::DmxStart, QStringLiteral("17"), std::nullopt},
        {"empty address", LampColumn::DmxStart, QString(), std::nullopt},
        {"highest address", LampColumn::DmxStart, QStringLiteral("65535"), std::nullopt},
        {"70000 would wrap: the range is named", LampColumn::DmxStart, QStringLiteral("70000"),
         patch_texts::dmxStartRange().arg(65535)},
        {"a number too long for any field", LampColumn::DmxStart, QStringLiteral("99999999999999999999"),
         patch_texts::dmxStartRange().arg(65535)},
        {"letters", LampColumn::DmxStart, QStringLiteral("12a"), patch_texts::enterDigits()},
        {"sign", LampColumn::DmxStart, QStringLiteral("-1"), patch_texts::enterDigits()},
        {"full-width digits", LampColumn::Channels, QStringLiteral("１２"), patch_texts::enterDigits()},
        {"255 channels", LampColumn::Channels, QStringLiteral("255"), std::nullopt},
        {"256 would be 0: the range is named", LampColumn::Channels, QStringLiteral("256"),
         patch_texts::channelsRange().arg(255)},
        {"remark takes anything", LampColumn::Remark, QStringLiteral("天花板 12a 70000"), std::nullopt},
    };
    for (const CellCase& c : cases) {
        const auto refusal = lamp_rules::checkLampCell(c.column, c.text, models);
        // This has to stop the test on a mismatch, because the block below dereferences c.message
        // whenever there is a refusal.
        ASSERT_EQ(refusal.has_value(), c.message.has_value()) << c.name;
        if (refusal) {
            EXPECT_EQ(refusal->message, *c.message) << c.name;
        }
    }
}

TEST(LampRules, ModelListNamesSlotsAfterTheLibraries)
{
    // The libraries take indexes 0 and 1. The filling starts at index 2 with "3#", so a numbered
    // entry always carries its index plus one.
    const QStringList models = lamp_rules::modelList({QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_EQ(models.size(), 20);
    EXPECT_EQ(models.at(0), QStringLiteral("A"));
    EXPECT_EQ(models.at(2), QStringLiteral("3#"));
    EXPECT_EQ(models.at(19), QStringLiteral("20#"));
    struct Case {
        QString text;
        int slot;
    };
    // Slots count from 1, which leaves 0 free to mean that the text names no slot. "5#" sits at
    // index 4 and gives 5; an unknown name and an empty text both give 0.
    for (const Case& c : std::vector<Case>{{"A", 1}, {"B", 2}, {"5#", 5}, {"20#", 20}, {"C", 0}, {"", 0}})
        EXPECT_EQ(lamp_rules::slotOfModel(c.text, models), c.slot) << c.text.toStdString();
    EXPECT_EQ(lamp_rules::modelOfSlot(2, models), QStringLiteral("B"));
    // 0, -1 and 21 lie just outside the slots 1 to 20 and give an empty text instead of an index
    // out of range.
    EXPECT_EQ(lamp_rules::modelOfSlot(0, models), QString());
    EXPECT_EQ(lamp_rules::modelOfSlot(-1, models), QString());
    EXPECT_EQ(lamp_rules::modelOfSlot(21, models), QString());
}
