#pragma once

namespace roomsim {
class CommandRegistry;
// The commissioning tests: light tests (kept as "light-test/<what>/<group>" = on or off) and
// the 512 DMX test channels ("dmx-test", read and written twenty to a page, cleared or filled by
// page or all at once).
void installTestsModule(CommandRegistry& registry);
}  // namespace roomsim
