#pragma once
#include "common/controller_protocol.h"
#include "vantor/link/link_transport.h"

#include <QString>

#include <functional>
#include <memory>

// A controller inside the program for 模拟模式, kept in a room folder. The simulator registers
// its maker when it is linked into the program; the link's libraries never depend on it.
struct StandInRoom {
    QString folder;
    // The guard the program sends, so that its farewell counts.
    controller_protocol::GuardValue guard = controller_protocol::kDefaultGuardValue;
};

// Null with *error set ("why", in Chinese) when the room folder cannot be used.
using StandInControllerMaker = std::function<std::unique_ptr<LinkTransport>(const StandInRoom& room, QString* error)>;

void setStandInControllerMaker(StandInControllerMaker maker);
// Empty when no simulator is linked in.
const StandInControllerMaker& standInControllerMaker();
