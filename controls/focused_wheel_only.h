#pragma once

class QWidget;

// Lets a combo box, slider or spin box take the mouse wheel only while it has the keyboard
// focus; otherwise the wheel goes on to the page behind it, so scrolling never edits a value.
// The widget also stops taking the focus from the wheel.
void acceptWheelOnlyWhenFocused(QWidget* widget);
