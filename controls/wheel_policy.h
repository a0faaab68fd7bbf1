#pragma once

class QWidget;

// A mouse wheel passing over a page must scroll the page, not edit what happens to lie under
// the pointer: combo boxes, sliders and spin boxes below `root` take the wheel only while they
// have the keyboard focus, and a click or Tab (never the wheel) gives them that focus. An
// unfocused control leaves the wheel to its parents, so the page's scroll area scrolls.
// Each control is restrained by acceptWheelOnlyWhenFocused (focused_wheel_only.h); controls
// added to the page later are covered once they are polished (before they show).
// Calling it again on the same root does nothing more.
namespace wheel_policy {

void applyTo(QWidget* root);

// Whether `widget` is a control that the policy restrains.
bool isEditingControl(const QWidget* widget);

}  // namespace wheel_policy
