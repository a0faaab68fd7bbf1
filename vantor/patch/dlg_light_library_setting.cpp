/*
 * Builds the patch page: a column of buttons beside a frame that holds the child pages in a stack.
 * The constructor turns each table entry into a button and, where the entry has a maker, into a
 * page built at once. Clicks go through showChild(), which switches the stack, recolours the
 * buttons and runs the page's shown hook. The link's RDM mode goes through updateEnabling(), which
 * changes buttons and tooltips but leaves the current page on show.
 */
#include "vantor/patch/dlg_light_library_setting.h"

#include "controls/my_color_button.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/dlg_light_library_mgt.h"
#include "vantor/patch/patch_frames.h"
#include "vantor/patch/patch_texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>


namespace {
constexpr int kCommandDelayMs = 50;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 32;

CMyColorButton* pageButton(const QString& caption, QWidget* parent)
{
    auto* button = new CMyColorButton(caption, parent);
    button->setFaceColor(QColor::fromRgb(CMyColorButton::kUnselectedFace));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    return button;
}
}  // namespace

CDlgLightLibrarySetting::CDlgLightLibrarySetting(PageContext& context, QWidget* parent)
    : CDlgLightLibrarySetting(context, patchChildPages(), parent)
{
}

CDlgLightLibrarySetting::CDlgLightLibrarySetting(PageContext& context, std::vector<PatchChildPage> children,
                                                 QWidget* parent)
    : CDlgBase(parent), context_(context), stack_(new QStackedWidget)
{
    auto* buttons = new QVBoxLayout;
    // The table is taken by value, so each page description can be moved into its entry.
    for (PatchChildPage& page : children) {
        Entry entry{std::move(page)};
        entry.button = pageButton(entry.page.caption, this);
        if (entry.page.make) {
            // Built without a parent, because addWidget() makes the stack its owner.
            entry.built = entry.page.make(context_, nullptr);
            stack_->addWidget(entry.built);
            // The click handler keeps the id and not the entry, as this local is moved into
            // entries_, whose elements may move again while it grows.
            const Child id = entry.page.id;
            connect(entry.button, &QPushButton::clicked, this, [this, id] { showChild(id); });
        }
        buttons->addWidget(entry.button);
        entries_.push_back(std::move(entry));
    }
    refresh_ = pageButton(QStringLiteral("刷新"), this);
    refresh_->setToolTip(patch_texts::refreshAllTip());
    buttons->addSpacing(16);
    buttons->addWidget(refresh_);
    buttons->addStretch(1);

    auto* frame = new QGroupBox(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 8, 5, 3);
    frameLayout->addWidget(stack_);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(frame, 1);

    connect(refresh_, &QPushButton::clicked, this, &CDlgLightLibrarySetting::refreshAll);
    connect(&context_.link, &LinkStatus::rdmModeChanged, this, &CDlgLightLibrarySetting::updateEnabling);
    // The lamps first, as the installer patches most; a host without them shows its first child.
    const Entry* first = entry(Child::LampConfiguration);
    // Runs until a built page is found. If LampConfiguration is not built and the second entry is
    // the first built one, it stops there; if nothing is built it ends on the last entry, and
    // showChild() then does nothing.
    for (auto each = entries_.begin(); (!first || !first->built) && each != entries_.end(); ++each)
        first = &*each;
    if (first)
        showChild(first->page.id);
    // Needed once by hand, since the signal reports later mode changes and not the mode at
    // construction.
    updateEnabling();
}

// The pointer reaches into entries_, which is filled in the constructor and not changed
// afterwards, so it stays valid. With a duplicate id the first entry wins.
const CDlgLightLibrarySetting::Entry* CDlgLightLibrarySetting::entry(Child child) const
{
    for (const Entry& each : entries_) {
        if (each.page.id == child)
            return &each;
    }
    return nullptr;
}

CDlgBase* CDlgLightLibrarySetting::child(Child child) const
{
    const Entry* found = entry(child);
    return found ? found->built : nullptr;
}

// Also null when the table gives this id a page of another class: qobject_cast checks the type and
// passes null through.
CDlgLightLibraryMgt* CDlgLightLibrarySetting::libraryManager() const
{
    return qobject_cast<CDlgLightLibraryMgt*>(child(Child::LibraryManager));
}

CDlgLampConfiguration* CDlgLightLibrarySetting::lampConfiguration() const
{
    return qobject_cast<CDlgLampConfiguration*>(child(Child::LampConfiguration));
}

CDlgLampGroup* CDlgLightLibrarySetting::lampGroups() const
{
    return qobject_cast<CDlgLampGroup*>(child(Child::LampGroups));
}

CMyColorButton* CDlgLightLibrarySetting::childButton(Child child) const
{
    const Entry* found = entry(child);
    return found ? found->button : nullptr;
}

void CDlgLightLibrarySetting::showChild(Child child)
{
    const Entry* target = entry(child);
    // Leaves shown_, the stack and the button colours as they were, so they keep agreeing with
    // each other.
    if (!target || !target->built)
        return;
    shown_ = child;
    stack_->setCurrentWidget(target->built);
    for (const Entry& each : entries_) {
        each.button->setFaceColor(
            QColor::fromRgb(each.page.id == child ? CMyColorButton::kSelectedFace : CMyColorButton::kUnselectedFace));
        each.button->update();
    }
    // Runs after the page has become current, and again when the page already on show is chosen.
    if (target->page.shown)
        target->page.shown(*target->built);
}

void CDlgLightLibrarySetting::refreshAll()
{
    // The link is told before the frame is handed over, so the answer is already expected when it
    // comes.
    context_.link.expectRefreshAnswer();
    context_.sender.send(patch_frames::pageRefresh(context_.link.modelCode()), kCommandDelayMs);
}

void CDlgLightLibrarySetting::updateEnabling()
{
    const bool rdm = context_.link.rdmMode();
    for (const Entry& each : entries_) {
        if (!each.built) {
            each.button->setEnabled(false);
            each.button->setToolTip(each.page.notYetText);
            continue;
        }
        // Outside RDM mode a built page is usable whatever its flag says; in RDM mode the flag
        // decides.
        const bool usable = !rdm || each.page.usableInRdmMode;
        each.button->setEnabled(usable);
        each.button->setToolTip(usable ? QString() : patch_texts::rdmModeOn());
    }
    refresh_->setEnabled(!rdm);
    refresh_->setToolTip(rdm ? patch_texts::rdmModeOn() : patch_texts::refreshAllTip());
}

CDlgBase* makeLightLibrarySettingPage(PageContext& context, QWidget* parent)
{
    return new CDlgLightLibrarySetting(context, parent);
}
