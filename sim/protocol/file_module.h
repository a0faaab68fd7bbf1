#pragma once

namespace roomsim {
class CommandRegistry;
// Whole-file exchange (command 0x6F and the 527-byte file packets): header and packet
// requests for backups, announcements and incoming packets with acknowledgements for loads.
void installFileModule(CommandRegistry& registry);
}  // namespace roomsim
