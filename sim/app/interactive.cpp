/*
 * Turns one typed line into calls on the simulator and returns the text to show. The line is split
 * at spaces and its first word, in lower case, picks the branch; the other words keep their case.
 * A branch checks its arguments before it acts, so a bad line yields a usage text and sends
 * nothing. No state is kept between lines, and stopping is left to the caller through the quit
 * flag.
 */
#include "sim/app/interactive.h"

#include "sim/core/room_controller.h"
#include "sim/room/air_conditioner_module.h"
#include "sim/transport/simulator.h"

#include <QStringList>

namespace roomsim {

namespace {

// True when the whole text is a number from low to high, both included. It reads "0x1F" as 31 and
// "010" as decimal 10. The value is overwritten even on failure, so callers must not use it after
// a false result.
bool number(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok && value >= low && value <= high;
}

}  // namespace

QString runInteractiveCommand(Simulator& simulator, const QString& line, bool& quit)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A blank line gives an empty text, for which the caller prints nothing.
    if (words.isEmpty())
        return {};
    const QString command = words.first().toLower();
    int a = 0, b = 0;
    if (command == QLatin1String("quit") || command == QLatin1String("exit")) {
        // The flag is written nowhere else, so the caller must set it to false beforehand.
        quit = true;
        return QStringLiteral("stopping");
    }
    if (command == QLatin1String("restart")) {
        simulator.sendRestartNotice(true);
        return QStringLiteral("restart notice sent; restarting");
    }
    if (command == QLatin1String("notice")) {
        simulator.sendRestartNotice(false);
        return QStringLiteral("restart notice sent");
    }
    if (command == QLatin1String("key") || command == QLatin1String("keybyte")) {
        // Both words share this branch: "key" takes a scene number that is added to 0xA0,
        // "keybyte" takes the raw byte.
        const bool scene = command == QLatin1String("key");
        if (words.size() < 2 || !number(words[1], 0, scene ? 36 : 255, a))
            return QStringLiteral("usage: key <scene 0-36> [brightness] | keybyte <byte> [brightness]");
        // Without a third word the brightness stays at its initial 0.
        if (words.size() > 2 && !number(words[2], 0, 255, b))
            return QStringLiteral("brightness must be 0 to 255");
        // "key 5" sends 0xA5 and "keybyte 5" sends 0x05; the highest scene, 36, gives 0xC4.
        simulator.sendSceneKeyReport(static_cast<std::uint8_t>(scene ? 0xA0 + a : a), static_cast<std::uint8_t>(b));
        return QStringLiteral("key report sent");
    }
    if (command == QLatin1String("ac")) {
        // In the order of the command's words. Five values are required, so just the last default
        // can survive: "ac 1 2 3 25 22" keeps 0x50 as the exhaust value.
        int values[6] = {1, 1, 1, 26, 24, 0x50};
        if (words.size() < 6)
            return QStringLiteral("usage: ac <unit> <mode> <fan> <room> <set> [exhaust]");
        // Word 1 goes to values[0], and words after the sixth value are ignored.
        for (int i = 1; i < words.size() && i <= 6; ++i)
            if (!number(words[i], 0, 255, values[i - 1]))
                return QStringLiteral("values must be 0 to 255");
        system_frames::AirConditionerStatus status;
        status.unit = static_cast<std::uint8_t>(values[0]);
        status.mode = static_cast<std::uint8_t>(values[1]);
        status.fanSpeed = static_cast<std::uint8_t>(values[2]);
        status.roomTemperature = static_cast<std::uint8_t>(values[3]);
        status.setTemperature = static_cast<std::uint8_t>(values[4]);
        status.exhaustFan = static_cast<std::uint8_t>(values[5]);
        simulator.sendAirConditionerStatus(status);
        return QStringLiteral("air-conditioner status sent");
    }
    if (command == QLatin1String("room")) {
        int degrees = 0;
        if (words.size() < 2 || !number(words[1], 0, 255, degrees))
            return QStringLiteral("usage: room <degrees>");
        QByteArray status;
        // The temperature is set before the frame is built, in the same call, so the frame is made
        // from the changed state. It is sent once the callback has returned.
        simulator.withController([&](RoomController& controller) {
            air_conditioner::setRoomTemperature(controller.state(), static_cast<std::uint8_t>(degrees));
            status = air_conditioner::liveStatusFrame(controller.state());
        });
        simulator.sendRaw(status);
        return QStringLiteral("room temperature %1, status of unit 1 sent").arg(degrees);
    }
    if (command == QLatin1String("silent")) {
        // Compared as typed: "silent ON" gets the usage text, since just the command word was put
        // in lower case.
        if (words.size() < 2 || (words[1] != QLatin1String("on") && words[1] != QLatin1String("off")))
            return QStringLiteral("usage: silent on|off");
        simulator.setSilent(words[1] == QLatin1String("on"));
        return QStringLiteral("silent %1").arg(words[1]);
    }
    if (command == QLatin1String("drop") || command == QLatin1String("corrupt") || command == QLatin1String("delay")
        || command == QLatin1String("faults")) {
        FaultPlan plan;
        if (command == QLatin1String("faults")) {
            if (words.size() < 2 || words[1] != QLatin1String("clear"))
                return QStringLiteral("usage: faults clear");
            // Replaces the plan in force with a freshly constructed one.
            simulator.setFaultPlan(plan);
            return QStringLiteral("faults cleared");
        }
        // "faults" has already returned, so whatever is neither drop nor corrupt here must be
        // delay.
        const FaultRule::Action action = command == QLatin1String("drop")      ? FaultRule::Action::Drop
                                         : command == QLatin1String("corrupt") ? FaultRule::Action::Corrupt
                                                                               : FaultRule::Action::Delay;
        FaultRule rule;
        if (words.size() < 2 || !FaultPlan::parseRule(action, words[1], rule))
            return QStringLiteral("usage: drop|corrupt <N|P%>, delay <N|P%>:<ms>");
        simulator.addFaultRule(rule);
        return QStringLiteral("fault rule added (answers so far: %1)").arg(simulator.answersProduced());
    }
    if (command == QLatin1String("power-cycle")) {
        simulator.powerCycle();
        return QStringLiteral("power cycled");
    }
    if (command == QLatin1String("status")) {
        return QStringLiteral("line rate %1, answers %2, bytes ignored %3")
            .arg(simulator.currentBaud())
            .arg(simulator.answersProduced())
            .arg(simulator.bytesIgnored());
    }
    // Reached by any unknown word, and by "help", which has no branch of its own.
    return QStringLiteral("commands: restart, notice, key, keybyte, ac, silent, drop, corrupt, delay, faults clear, "
                          "power-cycle, status, quit");
}

}  // namespace roomsim
