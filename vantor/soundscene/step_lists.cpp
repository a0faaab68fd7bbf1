/*
 * Works out which steps to offer as copy sources, which entry stays chosen when that list changes,
 * and which source and target a copy command stands for. The functions keep no state, and the
 * selectors they return have the form `copyFrame` takes.
 */
#include "vantor/soundscene/step_lists.h"

namespace step_lists {

using sound_step::kEvery;
using sound_step::Selector;

QList<int> copySources(int current, int total)
{
    QList<int> steps;
    // For step 2 of 5 this loop gives 1 and the next gives 3, 4 and 5; the current step is never
    // listed.
    for (int s = current - 3; s <= current - 1; ++s)
        if (s >= 1 && s <= total)
            steps << s;
    for (int s = current + 1; s <= current + 3; ++s)
        if (s <= total && s < sound_step::kLastStep)
            steps << s;
    return steps;
}

std::optional<int> keepChoice(const QList<int>& entries, std::optional<int> before)
{
    if (entries.isEmpty())
        return std::nullopt;
    if (before && entries.contains(*before))
        return before;
    return entries.first();
}

std::optional<CopyOrder> copyOrder(Copy command, const CopyState& state)
{
    const Selector here{state.lamp, state.step};
    switch (command) {
    case Copy::PreviousStep:
        if (state.step >= 2)
            return CopyOrder{{state.lamp, state.step - 1}, here};
        return std::nullopt;
    case Copy::StepBeforePrevious:
        if (state.step >= 3)
            return CopyOrder{{state.lamp, state.step - 2}, here};
        return std::nullopt;
    case Copy::ChosenStep:
        if (state.chosenStep && state.step >= 1)
            return CopyOrder{{state.lamp, *state.chosenStep}, here};
        return std::nullopt;
    case Copy::ChosenStepOfAllLamps:
        if (state.chosenStep && state.step >= 1)
            return CopyOrder{{kEvery, *state.chosenStep}, {kEvery, state.step}};
        return std::nullopt;
    case Copy::ChosenLamp:
        // Needs no chosen step: kEvery on both sides makes it a copy of the whole lamp.
        if (state.chosenLamp && *state.chosenLamp != state.lamp)
            return CopyOrder{{*state.chosenLamp, kEvery}, {state.lamp, kEvery}};
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace step_lists
