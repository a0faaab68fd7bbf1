#pragma once
#include "vantor/model/data_model.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <map>
#include <optional>

class ReceiveDispatcher;

// The one writer of CDataModel. Every answer that fills the model comes in here once, from the
// connect-time reads and from live edits alike, is decoded once and stored; the reads learn from
// the signals below that the record they asked for came.
//
// Lamp and group writes: the controller stores a write at once and may answer it or not. A write
// that goes out is stored here as sent. While writes of a record are on their way, an answer of
// that record counts only when it carries the newest write, or when it answers a write and no
// other write of the record is still unanswered (the controller's own version of the newest).
// Older answers are dropped, so a slow controller never puts back a value changed since. A write
// whose answer is lost freezes nothing: the answer to the next write of that record counts, and
// so does a read that finds the newest write. The link going clears it all.
class ModelFeed : public QObject {
    Q_OBJECT
public:
    explicit ModelFeed(CDataModel& model, QObject* parent = nullptr);

    const CDataModel& model() const { return model_; }

    // The routes whose answers fill the model, held for as long as `context` lives.
    void connectRoutes(ReceiveDispatcher& dispatcher, QObject* context);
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

    // Writes that left for the controller.
    void lampSent(const LampValues& lamp);
    void groupSent(const GroupValues& group);
    // No answer to any write is coming any more.
    void linkLost();

    // What an RDM search found.
    void rdmDevicesFound(const std::map<int, RdmDeviceRecord>& devices);

signals:
    void lampRead(int lampNo);
    void groupRead(int groupNo);
    void libraryPageRead(int pageNo, int total);
    void channelBlockRead(int blockNo);
    void sceneModuleRead(int recordNo);
    void figurePageRead(FigureTable table, int pageNo);

private:
    template <typename Values>
    struct OnTheirWay {
        Values newest;
        int unanswered = 0;
    };
    // Whether an answer of a record with writes on their way counts; forgets the writes it settles.
    template <typename Values>
    static bool answerCounts(std::map<int, OnTheirWay<Values>>& writes, int record, const Values& answer, bool toWrite);
    template <typename Values>
    static void sent(std::map<int, OnTheirWay<Values>>& writes, int record, const Values& values);

    CDataModel& model_;
    std::map<int, OnTheirWay<LampValues>> lampWrites_;
    std::map<int, OnTheirWay<GroupValues>> groupWrites_;
    std::function<std::optional<FigureTable>()> figureTableAsked_;
};
