#pragma once
#include <QString>

// One item of a time line's right-click menu, for either mode's commands.
template <class Command>
struct TimeLineMenuItem {
    Command command;
    QString text;
    bool enabled = true;
    bool checked = false;
    QString whyDisabled;
};

template <class Command>
TimeLineMenuItem<Command> menuItem(Command command, const QString& text, bool enabled = true, const QString& why = {})
{
    return TimeLineMenuItem<Command>{command, text, enabled, false, enabled ? QString() : why};
}
