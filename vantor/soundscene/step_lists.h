#pragma once
#include "vantor/soundscene/sound_step_frame.h"

#include <QList>

#include <optional>

// The step lists of the sound scene program editor and what each copy command copies.
namespace step_lists {

// The steps a step may be copied from: up to three before and three after it, within 1 to the
// total (and below 32).
QList<int> copySources(int current, int total);
// The entry that stays chosen when a list is rebuilt: the one chosen before when it is still
// listed, else the first; nothing for an empty list.
std::optional<int> keepChoice(const QList<int>& entries, std::optional<int> before);

enum class Copy { PreviousStep, StepBeforePrevious, ChosenStep, ChosenStepOfAllLamps, ChosenLamp };

struct CopyState {
    int lamp = 0;
    int step = 0;                      // 0: none chosen
    std::optional<int> chosenStep;     // the entry of the list the command copies from
    std::optional<int> chosenLamp;
};
struct CopyOrder {
    sound_step::Selector source;
    sound_step::Selector target;
};
// What the command copies; nothing when it has nothing to copy (no entry chosen, no step
// before, a lamp onto itself).
std::optional<CopyOrder> copyOrder(Copy command, const CopyState& state);

}  // namespace step_lists
