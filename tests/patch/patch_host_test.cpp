// The host of the patch pages builds its children from a table: a new child page is one entry.
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/dlg_light_library_setting.h"
#include "vantor/patch/patch_texts.h"

#include "controls/my_color_button.h"
#include "fake_page_context.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Takes the real table and changes only the Rdm entry, so the other children stay as they are. The
// page context and the number of showings are reported through the two pointers, which the entry's
// functions keep; both targets must outlive the host.
std::vector<PatchChildPage> withTestChildAsRdm(PageContext** builtWith, int* shownCount)
{
    std::vector<PatchChildPage> children = patchChildPages();
    for (PatchChildPage& child : children) {
        if (child.id != PatchChild::Rdm)
            continue;
        child.make = [builtWith](PageContext& context, QWidget* parent) -> CDlgBase* {
            *builtWith = &context;
            auto* page = new CDlgBase(parent);
            page->setObjectName(QStringLiteral("testChild"));
            return page;
        };
        // Counts each time the host shows this child, not how often it is built.
        child.shown = [shownCount](CDlgBase&) { ++*shownCount; };
    }
    return children;
}

TEST(PatchHost, ATestChildIsOneEntryBuiltFromThePageContext)
{
    FakePageContext fake;
    fake.status.connectAs(0xB3);
    PageContext* builtWith = nullptr;
    int shownCount = 0;
    CDlgLightLibrarySetting host(fake.context, withTestChildAsRdm(&builtWith, &shownCount));

    // Nothing has been clicked yet, so the child was built in the host's constructor, and from the
    // very context the host was given.
    EXPECT_EQ(builtWith, &fake.context);
    ASSERT_NE(host.rdmButton(), nullptr);
    EXPECT_EQ(host.rdmButton()->text(), QStringLiteral("RDM管理"));
    // Must hold before the click, as a disabled button ignores it.
    ASSERT_TRUE(host.rdmButton()->isEnabled());
    host.rdmButton()->click();
    EXPECT_EQ(host.shownChild(), PatchChild::Rdm);
    ASSERT_NE(host.child(PatchChild::Rdm), nullptr);
    EXPECT_EQ(host.child(PatchChild::Rdm)->objectName(), QStringLiteral("testChild"));
    // One click, one call: building the host did not already count as showing this child.
    EXPECT_EQ(shownCount, 1);
    // The selected colour moves with the page, so the lamp page's button must have lost it.
    EXPECT_EQ(host.rdmButton()->faceColor(), QColor::fromRgb(CMyColorButton::kSelectedFace));
    EXPECT_EQ(host.childButton(PatchChild::LampConfiguration)->faceColor(),
              QColor::fromRgb(CMyColorButton::kUnselectedFace));

    // In RDM mode only the RDM child answers; the others say why they are off.
    fake.status.setRdmMode(true);
    EXPECT_TRUE(host.rdmButton()->isEnabled());
    EXPECT_FALSE(host.childButton(PatchChild::LampGroups)->isEnabled());
    EXPECT_EQ(host.childButton(PatchChild::LampGroups)->toolTip(), patch_texts::rdmModeOn());
}

TEST(PatchHost, AChildNotBuiltYetKeepsItsButtonDisabledWithItsReason)
{
    FakePageContext fake;
    fake.status.connectAs(0xB3);
    std::vector<PatchChildPage> children = patchChildPages();
    const QString notYet = QStringLiteral("尚未提供。");
    for (PatchChildPage& child : children) {
        if (child.id == PatchChild::Rdm) {
            // Without a make function there is no page to build; the text takes its place as the
            // reason on the button.
            child.make = nullptr;
            child.notYetText = notYet;
        }
    }
    CDlgLightLibrarySetting host(fake.context, children);
    EXPECT_EQ(host.child(PatchChild::Rdm), nullptr);
    EXPECT_FALSE(host.rdmButton()->isEnabled());
    EXPECT_EQ(host.rdmButton()->toolTip(), notYet);
    // Asking for the missing child directly, past its disabled button, changes nothing: the host
    // stays on the lamp page it started with.
    host.showChild(PatchChild::Rdm);
    EXPECT_EQ(host.shownChild(), PatchChild::LampConfiguration);
    // RDM mode normally leaves just the RDM button enabled; with no page behind it, the button
    // must stay disabled here too.
    fake.status.setRdmMode(true);
    EXPECT_FALSE(host.rdmButton()->isEnabled());
}

TEST(PatchHost, AHostWithoutTheLampPageShowsItsFirstChild)
{
    // The table is cut down to the group page, so the lamp page the host would otherwise start
    // with is not there.
    FakePageContext fake;
    std::vector<PatchChildPage> children;
    for (PatchChildPage& child : patchChildPages()) {
        if (child.id == PatchChild::LampGroups)
            children.push_back(child);
    }
    CDlgLightLibrarySetting host(fake.context, children);
    EXPECT_EQ(host.shownChild(), PatchChild::LampGroups);
    // The accessor gives null for a child that is not in the table, so callers have to check it.
    EXPECT_EQ(host.lampConfiguration(), nullptr);
    EXPECT_NE(host.lampGroups(), nullptr);
}

}  // namespace

namespace {

TEST(LampGroupPage, AllButtonsKeepTheirChineseExplanationAcrossTheLink)
{
    FakePageContext fake;
    CDlgLampGroup page(fake.context);
    // Each button with its own explanation, which the tooltip must come back to whenever the link
    // is up.
    const std::pair<QPushButton*, QString> buttons[] = {
        {page.removeAllButton(), QStringLiteral("把组内灯具全部移出本组")},
        {page.addAllButton(), QStringLiteral("把所有灯具全部加入本组")},
    };
    // The page starts without a link, and the reason for that stands in place of the explanation.
    for (const auto& [button, own] : buttons)
        EXPECT_EQ(button->toolTip(), patch_texts::needsConnection()) << button->text().toStdString();
    fake.status.connectAs(0xB3);
    for (const auto& [button, own] : buttons)
        EXPECT_EQ(button->toolTip(), own) << button->text().toStdString();
    // A second round of losing and regaining the link shows that the offline reason did not
    // overwrite the stored explanation.
    fake.status.setConnected(false);
    fake.status.connectAs(0xB3);
    for (const auto& [button, own] : buttons)
        EXPECT_EQ(button->toolTip(), own) << button->text().toStdString();
}

}  // namespace

namespace {

TEST(LampGroupPage, DeleteButtonsNeedTheLinkAndSaySo)
{
    FakePageContext fake;
    CDlgLampGroup page(fake.context);
    // Before the first connection both buttons are disabled and their tooltips name the reason.
    for (QPushButton* button : {page.deleteOneButton(), page.deleteAllButton()}) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        EXPECT_EQ(button->toolTip(), patch_texts::needsConnection()) << button->text().toStdString();
    }
    // Connecting alone enables them; no group has been reported or selected at this point.
    fake.status.connectAs(0xB3);
    for (QPushButton* button : {page.deleteOneButton(), page.deleteAllButton()})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
}

}  // namespace
