/*
 * Finds a model code in a fixed table by linear search and returns its circuits; a code not listed
 * gives the default value, with knownModel false and no usable circuits.
 */
#include "vantor/scene/circuit_availability.h"

namespace {
struct ModelCircuits {
    std::uint8_t model;
    int dimmable;
    bool switchedUsable;
};

const ModelCircuits kModels[] = {
    {0xB3, 2, true}, {0xBA, 2, true},
    {0xB8, 4, true}, {0xB9, 4, true},
    {0xB4, 0, true}, {0xB5, 0, true}, {0xB6, 0, true}, {0xB7, 0, true},
    {0xBB, 0, false},
};
}  // namespace

CircuitAvailability CircuitAvailability::forModel(std::uint8_t modelCode)
{
    for (const ModelCircuits& m : kModels)
        if (m.model == modelCode)
            return CircuitAvailability{true, m.dimmable, m.switchedUsable};
    return CircuitAvailability{};
}
