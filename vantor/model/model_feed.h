#pragma once
#include "vantor/model/data_model.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <map>
#include <optional>

class ReceiveDispatcher;
class TableWrites;

// The one writer of CDataModel. Every answer that fills the model comes in here once, from the
// connect-time reads and from live edits alike, is decoded once and stored; the reads learn from
// the signals below that the record they asked for came. Lamp and group answers count as the
// record rule of TableWrites says (none older than the newest write of the record); the writes
// it sends are stored as sent, since the controller stores a write at once.
class ModelFeed : public QObject {
    Q_OBJECT
public:
    explicit ModelFeed(CDataModel& model, QObject* parent = nullptr);

    const CDataModel& model() const { return model_; }

    // The routes whose answers fill the model, held for as long as `context` lives.
    void connectRoutes(ReceiveDispatcher& dispatcher, QObject* context);
    // Lamp and group answers go through its record rule from now on.
    void setTableWrites(TableWrites* writes) { writes_ = writes; }
    // Figure name packets do not say which table they carry; whoever asked for them does.
    void setFigureTableAsked(std::function<std::optional<FigureTable>()> asked) { figureTableAsked_ = std::move(asked); }

    // Answers, as the routes hand them over.
    void lampAnswer(const QByteArray& frame, bool toWrite);
    void groupAnswer(const QByteArray& frame, bool toWrite);
    void allLampsDeleted();
    void allGroupsDeleted();
    void libraryNamePage(const QByteArray& frame);
    void channelDataAnswer(const QByteArray& frame);
    void sceneModuleAnswer(const QByteArray& frame);
    void figureNamePage(const QByteArray& packet);
    // A figure frame (0x61/0x80, 0x81) from the controller: its name goes into the table.
    void figureAnswer(const QByteArray& frame);

    // Writes that left for the controller, as sent.
    void lampWritten(const LampValues& lamp);
    void groupWritten(const GroupValues& group);
    // A figure saved under `number`: its number is no longer free.
    void figureWritten(FigureTable table, int number, const QString& name);

    // What an RDM search found.
    void rdmDevicesFound(const std::map<int, RdmDeviceRecord>& devices);
    // The controller confirmed a start address written to the fixture with this UID.
    void rdmStartAddressWritten(const std::array<quint8, 6>& uid, int address);

signals:
    void lampRead(int lampNo);
    void groupRead(int groupNo);
    void libraryPageRead(int pageNo, int total);
    void channelBlockRead(int blockNo);
    void sceneModuleRead(int recordNo);
    void figurePageRead(FigureTable table, int pageNo);

private:
    CDataModel& model_;
    TableWrites* writes_ = nullptr;
    std::function<std::optional<FigureTable>()> figureTableAsked_;
};
