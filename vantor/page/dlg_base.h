#pragma once
// The pages' base is the one both programs share.
#include "controls/dlg_base.h"
