#pragma once
#include "vantor/transfer/exchange_slot.h"
#include "vantor/model/table_records.h"

#include <QByteArray>
#include <QObject>

#include <optional>
#include <set>

class ModelFeed;

// Which connect-time reads follow each other.
namespace read_chain {
inline constexpr int LibraryNamesOnly = 0;
inline constexpr int LampGroupsOnly = 1;
inline constexpr int LampsOnly = 2;
inline constexpr int Full = 7;
inline constexpr int None = 8;
}  // namespace read_chain

// Reads the controller's tables one record at a time, behind the progress dialog: library names,
// lamps, groups, channel data, scene modules, motion and colour figure names (the full chain
// after connecting), or one table for the lamp and group pages. The model's feed stores every
// answer that arrives and says which came; only the awaited one moves the read on.
class ConnectTimeReads : public QObject, public ExchangeSlot::Exchange {
    Q_OBJECT
public:
    // Where the reads stand: which table, which record of it is asked for, and which tables
    // follow (read_chain).
    struct Step {
        TransferKind kind = TransferKind::Idle;
        int chain = read_chain::None;
        int recordNo = 0;
        int recordCount = 0;
    };

    ConnectTimeReads(ExchangeSlot& slot, ModelFeed& feed, QObject* parent = nullptr);

    // Each returns true when the progress dialog was not up yet: the progress state has been
    // begun and the caller shows the dialog (CDlgProgress::runModal). Otherwise the dialog that
    // is up (the serial connection's) just takes the new operation and texts.
    bool startFullChain();        // after connecting ("1830")
    bool startLibraryNamesOnly(); // chain 0
    bool startLampGroupsOnly();   // chain 1, the group page's "刷新"
    bool startLampsOnly();        // chain 2, the lamp page's "刷新"

    // The figure name table asked for now, if any: its packets do not say.
    std::optional<FigureTable> figureTableAsked() const;

    // Whether the step that reads `kind` is the one running now.
    bool awaiting(int kind) const;
    const Step& step() const { return step_; }

    // ExchangeSlot::Exchange
    bool close(ExchangeSlot::Outcome outcome) override;
    void deadlinePassed() override;
    TransferKind runningKind() const override { return step_.kind; }

private:
    bool begin(int chain, int operation);
    void requestLibraryNames();
    void requestLamp();
    void requestGroup();
    void requestChannelBlock();
    void requestSceneModule();
    void requestFigurePage();
    void advanceRecord(ExchangeTimer timer);
    void startStep(int kind, int count);
    bool cancelledFinish();

    // What the feed stored.
    void libraryPageRead(int pageNo, int total);
    void lampRead(int lampNo);
    void groupRead(int groupNo);
    void channelBlockRead(int blockNo);
    void sceneModuleRead(int recordNo);
    void figurePageRead(FigureTable table, int pageNo);

    ExchangeSlot& slot_;
    Step step_;
    std::set<int> libraryPagesSeen_;
    int libraryTotal_ = -1;
};
