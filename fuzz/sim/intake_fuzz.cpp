// Arbitrary PC bytes, cut into bursts, through the simulator's frame intake and controller.
// Every answer must be a well-formed frame or packet whatever the PC sent.
#include "sim/core/frame_intake.h"
#include "sim/core/room_controller.h"
#include "sim/core/wire.h"

#include <cstdlib>

// The first byte sets the burst length and the rest is the traffic. The controller and the intake
// are built anew for each input, so nothing they hold is carried over to the next one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    using namespace roomsim;
    ControllerSettings settings;
    settings.guard = {0, 0, 0, 0};  // let the fuzzer reach the guarded commands
    // Built once and const, so every run starts from the same state.
    static const ControllerState defaults = ControllerState::factoryDefaults();
    RoomController controller(settings, defaults);
    FrameIntake intake;
    // Gives 1 to 64 bytes: a first byte of 63 means bursts of 64, and 64 wraps round to 1.
    const std::size_t burst = 1 + data[0] % 64;
    for (std::size_t offset = 1; offset < size; offset += burst) {
        // The last burst may be short: with size 10 and bursts of 4, the lengths are 4, 4 and 1.
        const std::size_t length = std::min(burst, size - offset);
        const QByteArray bytes(reinterpret_cast<const char*>(data + offset), static_cast<int>(length));
        for (const Unit& unit : intake.feed(bytes)) {
            for (const Answer& answer : controller.handle(unit)) {
                const QByteArray& out = answer.bytes;
                if (out.isEmpty())
                    continue;
                // The first byte of an answer decides which shape it must have; an unlisted one
                // aborts.
                const std::uint8_t first = wire::at(out, 0);
                if (first == 0xFD) {
                    // These frames state their own length in byte 1, so it must agree with the
                    // real size.
                    if (wire::at(out, 1) != out.size() || !wire::frameChecksumOk(out))
                        std::abort();
                } else if (first == 0xAA) {
                    if (out.size() != wire::kDataPacketLength && out.size() != wire::kNamePacketLength)
                        std::abort();
                } else if (first == 0xFC) {
                    if (out.size() != 6)
                        std::abort();
                } else if (first == 0xCA) {
                    if (out.size() != 9)
                        std::abort();
                } else {
                    std::abort();
                }
                controller.answerSent(answer);
            }
        }
    }
    return 0;
}
