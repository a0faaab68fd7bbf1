#pragma once

namespace roomsim {
class CommandRegistry;

// The controller as an RDM controller: the RDM state switch (0x60/0x11), the fixture count
// (0xCD) and the requests it relays to one fixture (0xCC), over ControllerState::rdmLine.
void installRdmModule(CommandRegistry& registry);
}  // namespace roomsim
