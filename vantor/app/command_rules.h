#pragma once

// Which ribbon commands are enabled and checked, from the view's state. Busy means the
// controller is in RDM mode: only the library page, the port box, "断  开" and the about box stay
// usable.
namespace command_rules {

struct ViewState {
    bool busy = false;
    bool connected = false;
    int visiblePageCommand = 0;  // the command that shows the visible page
    // A simulated controller is linked into the program / the link is on it (模拟模式).
    bool simulationOffered = false;
    bool simulating = false;
};

struct CommandState {
    bool enabled = false;
    bool checked = false;
    bool operator==(const CommandState&) const = default;
};

CommandState stateOf(int commandId, const ViewState& view);

// Commands that show a page.
bool isPageCommand(int commandId);

}  // namespace command_rules
