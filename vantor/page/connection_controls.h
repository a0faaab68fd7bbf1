#pragma once
#include <initializer_list>

class QAbstractButton;

// Controls that talk to the controller are usable only while it is connected, and say why not.
namespace connection_controls {

void enableWhenConnected(std::initializer_list<QAbstractButton*> controls, bool connected);

}  // namespace connection_controls
