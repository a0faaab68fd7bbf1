/*
 * Holds one maker for the whole program, built on first use so that registering works even during
 * static initialisation.
 */
#include "vantor/link/stand_in_controller.h"

namespace {
StandInControllerMaker& registered()
{
    static StandInControllerMaker maker;
    return maker;
}
}  // namespace

void setStandInControllerMaker(StandInControllerMaker maker)
{
    registered() = std::move(maker);
}

const StandInControllerMaker& standInControllerMaker()
{
    return registered();
}
