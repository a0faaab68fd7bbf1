#pragma once
#include "common/controller_protocol.h"

class CDataModel;
class TableWrites;
class ConnectTimeReads;
class ExchangeSlot;
class FrameSender;
class LinkStatus;
class RdmSearch;
class ReceiveDispatcher;
class Scheduler;
class TransferEngine;
class UsbStorageService;
class UserPrompts;

// What every page is built on; the program and the test rigs hand the same to the same
// `make...Page(PageContext&, QWidget* parent)` functions. Everything here outlives the pages.
//   - `sender`: frames to the controller (never blocks; each carries its delay);
//   - `dispatcher`: answers; pages register their routes with themselves as context, so the
//     routes go with the page;
//   - `model`: the controller's tables as last reported, with change signals; pages show it and
//     never store into it: lamp and group edits go out through `tableWrites`;
//   - `link`: model code, connected, RDM mode, with change signals;
//   - `exchange`: the one controller job that runs at a time; `transfer` and `reads` are the
//     exchanges pages start on it;
//   - `prompts`: questions, messages, file dialogs, the progress and wait dialogs;
//   - `rdm`: the RDM fixture search, which also keeps the model's RDM device table.
struct PageContext {
    FrameSender& sender;
    ReceiveDispatcher& dispatcher;
    Scheduler& scheduler;
    const CDataModel& model;
    TableWrites& tableWrites;
    LinkStatus& link;
    ExchangeSlot& exchange;
    TransferEngine& transfer;
    ConnectTimeReads& reads;
    UserPrompts& prompts;
    controller_protocol::GuardValue guard = controller_protocol::kDefaultGuardValue;
    // The controller's storage over USB; absent where no page needs it.
    UsbStorageService* usb = nullptr;
    // The search for RDM fixtures (an exchange on `exchange`); absent where no page needs it.
    RdmSearch* rdm = nullptr;
};
