/*
 * Reads single bytes of an answer and turns them into flags or a count for the tab's controls.
 */
#include "vantor/tabs/fixture_enabling.h"

#include "vantor/tabs/tab_records.h"

#include <algorithm>

namespace fixture_enabling {

namespace {
// A byte past the end reads as 0, so a short answer leaves its controls unusable.
int byteAt(const QByteArray& answer, int at)
{
    return at < answer.size() ? std::uint8_t(answer[at]) : 0;
}
}  // namespace

SpeedSliders speedSliders(const QByteArray& answer)
{
    const int channels = byteAt(answer, 29);
    return {channels >= 1, channels >= 2};
}

std::array<bool, kOtherSliders> otherSliders(const QByteArray& answer)
{
    std::array<bool, kOtherSliders> usable{};
    for (int k = 0; k < 7; ++k)
        usable[size_t(k)] = byteAt(answer, 40 + k) == 1;
    const int custom = byteAt(answer, 47);
    const int colours = byteAt(answer, 48);
    // Custom channels fill indexes 7 to 16 and colours 17 to 26; a custom count of 3 enables 7, 8
    // and 9.
    for (int k = 1; k <= 10; ++k) {
        usable[size_t(6 + k)] = k <= custom;
        usable[size_t(16 + k)] = k <= colours;
    }
    return usable;
}

int manualChannels(const QByteArray& answer)
{
    return std::min(byteAt(answer, 14), 32);
}

}  // namespace fixture_enabling
