// Every "全部删除" of the patch pages asks first, starts on "否", and sends nothing on "否".
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/dlg_light_library_mgt.h"
#include "vantor/patch/patch_texts.h"

#include "fake_page_context.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One delete-all page: how to build it, how to reach its button from the base class, and what a
// click must ask and send. Command and sub are bytes 2 and 4 of the frame, so the groups row
// expects 0x60 and 0x02.
struct DeleteAllCase {
    const char* page;
    std::function<CDlgBase*(PageContext&)> make;
    // The casts in the table are static, so make and button of one row must name the same class.
    std::function<QPushButton*(CDlgBase&)> button;
    QString question;
    std::uint8_t command;
    std::uint8_t sub;
};

TEST(DestructiveQuestions, DeleteAllAsksStartsOnNoAndSendsOnlyOnYes)
{
    const DeleteAllCase cases[] = {
        {"lamps", [](PageContext& c) -> CDlgBase* { return new CDlgLampConfiguration(c); },
         [](CDlgBase& p) { return static_cast<CDlgLampConfiguration&>(p).deleteAllButton(); },
         patch_texts::deleteAllLampsQuestion(), 0x60, 0x01},
        {"groups", [](PageContext& c) -> CDlgBase* { return new CDlgLampGroup(c); },
         [](CDlgBase& p) { return static_cast<CDlgLampGroup&>(p).deleteAllButton(); },
         patch_texts::deleteAllGroupsQuestion(), 0x60, 0x02},
        {"libraries", [](PageContext& c) -> CDlgBase* { return new CDlgLightLibraryMgt(c); },
         [](CDlgBase& p) { return static_cast<CDlgLightLibraryMgt&>(p).deleteAllButton(); },
         patch_texts::deleteAllLibrariesQuestion(), 0x60, 0x03},
    };
    for (const DeleteAllCase& c : cases) {
        for (bool yes : {false, true}) {
            // Fresh fakes for each of the six runs, so nothing recorded in one counts in the next.
            // The page is declared later and so destroyed first, while the context it was given
            // still exists.
            FakePageContext fake;
            fake.status.connectAs(0xB3);
            std::unique_ptr<CDlgBase> page(c.make(fake.context));
            // Drops whatever building the page sent, so the counts below belong to the click
            // alone.
            fake.sender.sent.clear();
            fake.prompts.answers = {yes};
            c.button(*page)->click();
            const std::string label = std::string(c.page) + (yes ? " yes" : " no");
            EXPECT_EQ(fake.prompts.questions, QStringList{c.question}) << label;
            // Fatal, because back() on an empty list is undefined.
            ASSERT_EQ(fake.prompts.preselections.size(), 1u) << label;
            EXPECT_EQ(fake.prompts.preselections.back(), UserPrompts::Preselected::No) << label;
            if (!yes) {
                EXPECT_TRUE(fake.sender.sent.empty()) << label;
                continue;
            }
            ASSERT_EQ(fake.sender.sent.size(), 1u) << label;
            const QByteArray& frame = fake.sender.sent.front().frame;
            EXPECT_EQ(std::uint8_t(frame.at(2)), c.command) << label;
            EXPECT_EQ(std::uint8_t(frame.at(4)), c.sub) << label;
        }
    }
}

}  // namespace
