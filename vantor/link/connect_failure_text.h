#pragma once
#include "vantor/link/connection_procedure.h"

#include <QString>

#include <vector>

// What the installer reads when no controller answered: "串口连接失败" first, then the ports and
// rates that were tried and what to check.
namespace connect_failure_text {

// The lines after "串口连接失败": each port once, in the order tried, with its rates in the order
// tried; then the checks (power, cable, port) and the restart of a controller that was let go
// of without the farewell.
QString advice(const std::vector<ConnectionProcedure::Attempt>& attempts);

}  // namespace connect_failure_text
