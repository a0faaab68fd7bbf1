/*
 * Turns the program's arguments into the simulator's settings and produces the help text. One
 * option table serves both, so a new option needs an entry there and code in parseCommandLine that
 * reads it under the same name. Values are checked one option after another, and the first bad one
 * ends the parse with a message. Most valued options leave the setting's default alone when they
 * are absent, whereas plain switches are written either way.
 */
#include "sim/app/options.h"

#include <QCommandLineParser>
#include <QFile>

namespace roomsim {

namespace {

// Accepts decimal, or hex after "0x", and fails unless the whole text is a number. The wide type
// lets callers check the range before they narrow: 4294967296 arrives intact and can be refused
// instead of wrapping to 0.
bool parseNumber(const QString& text, long long& value)
{
    bool ok = false;
    // Base 10 is given outright, so a leading zero does not mean octal: "010" is 10, and "0xB3" is
    // 179.
    value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                         : text.toLongLong(&ok, 10);
    return ok;
}

// An entry with a third text takes a value, and that text is its name in the help. An entry
// without one is a switch; a word after it counts as a positional argument, which parseCommandLine
// refuses.
QList<QCommandLineOption> optionList()
{
    // The help lists the options in this order.
    return {
        {QStringLiteral("baud"), QStringLiteral("Power-up line rate, 4800 or 9600 (default 9600). With --state-dir "
                                                "the rate stored by the PC is used unless this is given."),
         QStringLiteral("rate")},
        {QStringLiteral("model"), QStringLiteral("Model code reported on connection, 0xB3 to 0xBB (default 0xB3)."),
         QStringLiteral("code")},
        {QStringLiteral("fast"), QStringLiteral("Send answers at once instead of pacing them at 10 bits a byte.")},
        {QStringLiteral("state-dir"), QStringLiteral("Keep the controller's files, configuration and tables in this "
                                                     "folder: loaded at start, saved on change and at exit."),
         QStringLiteral("folder")},
        {QStringLiteral("guard"), QStringLiteral("Guard value of format, end of dimming and farewell, 8 hex digits "
                                                 "(default: the shared protocol constant)."),
         QStringLiteral("hex")},
        {QStringLiteral("reply-checksum"), QStringLiteral("How the last byte of replies and data packets is filled: "
                                                          "sum (default), zero or xor."),
         QStringLiteral("rule")},
        {QStringLiteral("no-keepalive"), QStringLiteral("Leave the keep-alive poll (0x64/0x04) unanswered.")},
        {QStringLiteral("drop"), QStringLiteral("Drop answer N, or a share of answers (\"10%\"). Repeatable."),
         QStringLiteral("N|P%")},
        {QStringLiteral("corrupt"), QStringLiteral("Corrupt (flip one byte of) answer N or a share of answers. "
                                                   "Repeatable."),
         QStringLiteral("N|P%")},
        {QStringLiteral("corrupt-offset"), QStringLiteral("Byte that --corrupt flips (default: the middle)."),
         QStringLiteral("n")},
        {QStringLiteral("delay"), QStringLiteral("Hold answer N, or a share of answers, for MS milliseconds. "
                                                 "Repeatable."),
         QStringLiteral("N:MS|P%:MS")},
        {QStringLiteral("split-gap"), QStringLiteral("Cut every answer once and hold its second part back for MS "
                                                     "milliseconds, as a USB-serial adapter does (default 0: never)."),
         QStringLiteral("ms")},
        {QStringLiteral("echo-writes"), QStringLiteral("on: answer every stored write with its echo; off: answer no "
                                                       "write (acknowledgements of transfers, library save, format "
                                                       "and copy still go). Default: as each page's records do."),
         QStringLiteral("on|off")},
        {QStringLiteral("seed"), QStringLiteral("Seed for the shares of --drop, --corrupt and --delay and the cut "
                                               "points of --split-gap (default 1)."),
         QStringLiteral("n")},
        {QStringLiteral("silent"), QStringLiteral("Start silent: ignore everything the PC sends.")},
        {QStringLiteral("rdm-fixtures"), QStringLiteral("Put N made-up RDM fixtures on the DMX line (default 0)."),
         QStringLiteral("n")},
        {QStringLiteral("rdm-file"), QStringLiteral("Describe the RDM fixtures on the DMX line in a file (see README)."),
         QStringLiteral("path")},
        {QStringLiteral("idle-reset"), QStringLiteral("Go back to the power-up rate after MS milliseconds without "
                                                      "input (default 0: never)."),
         QStringLiteral("ms")},
        {QStringLiteral("record-pace"), QStringLiteral("While recording, report progress every MS milliseconds, SECONDS "
                                                       "recorded seconds on each time (default 1000:1)."),
         QStringLiteral("ms:seconds")},
        {QStringLiteral("record-fail"), QStringLiteral("Every DMX recording ends failed.")},
        {QStringLiteral("no-announce"), QStringLiteral("Do not list the port for vantor in the runtime folder.")},
        {QStringLiteral("link"), QStringLiteral("Also create this symbolic link to the terminal (removed at exit)."),
         QStringLiteral("path")},
        {QStringLiteral("interactive"), QStringLiteral("Read commands from standard input (type \"help\").")},
        {QStringLiteral("verbose"), QStringLiteral("Log every frame received and sent on standard error.")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")},
    };
}

// Used for parsing and for the help alike, so the two cannot drift apart.
void setup(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Simulated room controller. Serves a pseudo-terminal that vantor opens as a serial port and prints its\n"
        "path on standard output. While running it is listed in vantor's port list (a link in the per-user\n"
        "runtime folder), removed again on exit, SIGINT or SIGTERM."));
    parser.addOptions(optionList());
}

}  // namespace

// Works without an application object, so main can call it before anything is started.
QString helpText()
{
    QCommandLineParser parser;
    setup(parser);
    QString text = parser.helpText();
    // Qt puts this placeholder in the usage line when no application object exists, as is the case
    // in main.
    text.replace(QLatin1String("<executable_name>"), QLatin1String("roomsim"));
    // The parser knows nothing of the interactive commands, so this list is kept by hand and must
    // follow runInteractiveCommand.
    text += QStringLiteral(
        "\nInteractive commands (with --interactive):\n"
        "  restart                       send the restart notice and restart (back to the power-up rate)\n"
        "  notice                        send the restart notice only\n"
        "  key <scene> [brightness]      send a scene key report (scene 0-36, key byte 0xA0 + scene)\n"
        "  keybyte <byte> [brightness]   send a key report with this key byte\n"
        "  ac <unit> <mode> <fan> <room> <set> [exhaust]   send an air-conditioner status frame\n"
        "  room <degrees>                the room temperature of unit 1 changes; its status is sent\n"
        "  silent on|off                 stop or resume answering\n"
        "  drop|corrupt <N|P%>           add a fault rule; delay <N:MS|P%:MS>; faults clear\n"
        "  power-cycle                   back to the power-up rate, transfers in progress lost\n"
        "  status                        print the line rate and counters\n"
        "  quit                          stop\n");
    return text;
}

// Expects the program's name as the first argument, since the parser skips that entry. On false
// the message says why, and the result may be half filled, so it must not be used.
bool parseCommandLine(const QStringList& arguments, CommandLine& result, QString& message)
{
    QCommandLineParser parser;
    setup(parser);
    // parse() just reports an error, where process() would print it and end the program; this way
    // the caller chooses the exit status.
    if (!parser.parse(arguments)) {
        message = parser.errorText();
        return false;
    }
    // There are no positional arguments, so a stray word, such as the 9600 in "roomsim 9600", is
    // refused rather than passed over.
    if (!parser.positionalArguments().isEmpty()) {
        message = QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
        return false;
    }
    SimulatorOptions& o = result.simulator;
    // Help is merely noted here and the other options are still checked, so "--help --baud 1"
    // fails with the message about the rate.
    result.help = parser.isSet(QStringLiteral("help"));
    result.interactive = parser.isSet(QStringLiteral("interactive"));
    long long number = 0;
    if (parser.isSet(QStringLiteral("baud"))) {
        // The range is tested after a successful parse, thanks to the order of the || operands;
        // the checks below follow the same pattern.
        if (!parseNumber(parser.value(QStringLiteral("baud")), number) || (number != 4800 && number != 9600)) {
            message = QStringLiteral("--baud must be 4800 or 9600");
            return false;
        }
        o.powerUpBaud = static_cast<int>(number);
        // Marks the rate as asked for by the user, so that it can take precedence over one stored
        // in the state folder.
        o.forcePowerUpBaud = true;
    }
    if (parser.isSet(QStringLiteral("model"))) {
        // Both ends are allowed and either notation works: 0xB3 and 179 name the same model.
        if (!parseNumber(parser.value(QStringLiteral("model")), number) || number < 0xB3 || number > 0xBB) {
            message = QStringLiteral("--model must be 0xB3 to 0xBB");
            return false;
        }
        o.modelCode = static_cast<std::uint8_t>(number);
    }
    o.fast = parser.isSet(QStringLiteral("fast"));
    // Without the option value() gives an empty string, and that replaces whatever the result
    // held.
    o.stateFolder = parser.value(QStringLiteral("state-dir"));
    if (parser.isSet(QStringLiteral("guard"))) {
        const QByteArray guard = QByteArray::fromHex(parser.value(QStringLiteral("guard")).toLatin1());
        // Both tests are needed. fromHex skips characters that are not hex digits, so "12 34 56
        // 78" decodes to four bytes, but its 11 characters fail the length test.
        if (guard.size() != 4 || parser.value(QStringLiteral("guard")).size() != 8) {
            message = QStringLiteral("--guard must be 8 hex digits");
            return false;
        }
        for (int i = 0; i < 4; ++i)
            o.guard[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(guard[i]);
    }
    if (parser.isSet(QStringLiteral("reply-checksum"))) {
        // The rule must be typed in lower case, as the comparison is exact.
        const QString rule = parser.value(QStringLiteral("reply-checksum"));
        if (rule == QLatin1String("sum"))
            o.replyChecksum = wire::ChecksumRule::Sum;
        else if (rule == QLatin1String("zero"))
            o.replyChecksum = wire::ChecksumRule::Zero;
        else if (rule == QLatin1String("xor"))
            o.replyChecksum = wire::ChecksumRule::Xor;
        else {
            message = QStringLiteral("--reply-checksum must be sum, zero or xor");
            return false;
        }
    }
    // The switch is worded as a negative and the setting as a positive, hence the inversion;
    // --no-announce below works the same way.
    o.answerKeepAlive = !parser.isSet(QStringLiteral("no-keepalive"));
    // Pairs each repeatable option's name with its action, so that one loop can serve all three.
    const std::pair<const char*, FaultRule::Action> faultOptions[] = {
        {"drop", FaultRule::Action::Drop}, {"corrupt", FaultRule::Action::Corrupt}, {"delay", FaultRule::Action::Delay}};
    for (const auto& [name, action] : faultOptions) {
        // values() returns every use of an option. Rules are therefore grouped by action, not kept
        // in the order typed: "--delay 1:50 --drop 2" stores the drop rule first.
        for (const QString& value : parser.values(QLatin1String(name))) {
            FaultRule rule;
            if (!FaultPlan::parseRule(action, value, rule)) {
                message = QStringLiteral("bad --%1 value \"%2\"").arg(QLatin1String(name), value);
                return false;
            }
            // Rules are appended, so those already in the result stay in front.
            o.faults.rules.push_back(rule);
        }
    }
    if (parser.isSet(QStringLiteral("corrupt-offset"))) {
        // Offsets count from 0, so 526 is the last byte of a 527-byte packet.
        if (!parseNumber(parser.value(QStringLiteral("corrupt-offset")), number) || number < 0 || number > 526) {
            message = QStringLiteral("--corrupt-offset must be 0 to 526");
            return false;
        }
        o.faults.corruptOffset = static_cast<int>(number);
    }
    if (parser.isSet(QStringLiteral("seed"))) {
        // The upper limit is the largest value that 32 bits hold, so the cast below loses nothing.
        if (!parseNumber(parser.value(QStringLiteral("seed")), number) || number < 0 || number > 0xFFFFFFFFLL) {
            message = QStringLiteral("bad --seed");
            return false;
        }
        o.faults.seed = static_cast<std::uint32_t>(number);
    }
    if (parser.isSet(QStringLiteral("split-gap"))) {
        // The limit is 60000 milliseconds, or one minute; 0 is accepted and means that answers are
        // not cut.
        if (!parseNumber(parser.value(QStringLiteral("split-gap")), number) || number < 0 || number > 60000) {
            message = QStringLiteral("--split-gap must be 0 to 60000");
            return false;
        }
        o.faults.splitGapMs = static_cast<int>(number);
    }
    if (parser.isSet(QStringLiteral("echo-writes"))) {
        // Without the option the setting keeps its default, a third behaviour that neither "on"
        // nor "off" can ask for.
        const QString echo = parser.value(QStringLiteral("echo-writes"));
        if (echo == QLatin1String("on"))
            o.echoWrites = ControllerSettings::EchoWrites::Every;
        else if (echo == QLatin1String("off"))
            o.echoWrites = ControllerSettings::EchoWrites::None;
        else {
            message = QStringLiteral("--echo-writes must be on or off");
            return false;
        }
    }
    o.faults.silent = parser.isSet(QStringLiteral("silent"));
    if (parser.isSet(QStringLiteral("rdm-fixtures"))) {
        if (!parseNumber(parser.value(QStringLiteral("rdm-fixtures")), number) || number < 0 || number > 255) {
            message = QStringLiteral("bad --rdm-fixtures (0 to 255)");
            return false;
        }
        // Builds the made-up fixtures; a count of 0 is accepted as well.
        o.rdmLine = RdmLine::demo(static_cast<int>(number));
    }
    if (parser.isSet(QStringLiteral("rdm-file"))) {
        QFile file(parser.value(QStringLiteral("rdm-file")));
        if (!file.open(QIODevice::ReadOnly)) {
            message = QStringLiteral("cannot read --rdm-file");
            return false;
        }
        QString why;
        // The file is read whole as UTF-8, and on failure the parser's reason is passed on in the
        // message.
        const std::optional<RdmLine> line = parseRdmLine(QString::fromUtf8(file.readAll()), &why);
        if (!line) {
            message = QStringLiteral("--rdm-file: ") + why;
            return false;
        }
        // Comes after --rdm-fixtures, so when both options are given the file's fixtures replace
        // the made-up ones.
        o.rdmLine = *line;
    }
    if (parser.isSet(QStringLiteral("idle-reset"))) {
        // The limit of 86400000 milliseconds is 24 hours, which still fits in an int.
        if (!parseNumber(parser.value(QStringLiteral("idle-reset")), number) || number < 0 || number > 86400000) {
            message = QStringLiteral("bad --idle-reset");
            return false;
        }
        o.idleResetMs = static_cast<int>(number);
    }
    if (parser.isSet(QStringLiteral("record-pace"))) {
        // split() yields at least one part even for an empty value, so parts[0] exists.
        const QStringList parts = parser.value(QStringLiteral("record-pace")).split(QLatin1Char(':'));
        // Stays 1 when just the interval is given: "500" means a report every 500 ms that moves
        // the recording on by one second, while "500:2" moves it on by two.
        long long seconds = 1;
        // The second part is read just when there are exactly two. "500:" has an empty second
        // part, which is not a number and is refused, and "500:2:1" has too many parts.
        if (parts.size() > 2 || !parseNumber(parts[0], number) || number < 10 || number > 60000
            || (parts.size() == 2 && (!parseNumber(parts[1], seconds) || seconds < 1 || seconds > 600))) {
            message = QStringLiteral("--record-pace must be MS (10 to 60000) or MS:SECONDS (SECONDS 1 to 600)");
            return false;
        }
        o.recordingReportMs = static_cast<int>(number);
        o.recordingSecondsPerReport = static_cast<int>(seconds);
    }
    o.recordingFails = parser.isSet(QStringLiteral("record-fail"));
    o.announce = !parser.isSet(QStringLiteral("no-announce"));
    o.extraLink = parser.value(QStringLiteral("link"));
    o.logTraffic = parser.isSet(QStringLiteral("verbose"));
    // No option controls this, so it is switched off whatever the caller had put there.
    o.recordReceived = false;
    return true;
}

}  // namespace roomsim
