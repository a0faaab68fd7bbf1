/*
 * Sends lamp, group and figure writes to the controller and reports them to the feed, which puts
 * them into the model. Lamps and groups go through one RecordRule each, which keeps the records,
 * takes the edits and judges the answers; figures go straight to the sender. Control also runs the
 * other way: the feed passes lamp and group answers in here and stores what comes back.
 */
#include "vantor/model/table_writes.h"

#include "vantor/link/link_status.h"
#include "vantor/model/data_model.h"
#include "vantor/model/model_feed.h"

namespace {
constexpr int kReadDelayMs = 50;
}  // namespace

// `lampSender_` must be declared before `lamps_`, which is built on it. Groups use the plain
// sender, so a special pause touches lamps only. The frame functions ask for the model code when
// they build a frame, so they follow the controller connected at that time. The key texts keep
// lamp 7 (\"lamp/7\") apart from group 7 (\"group/7\").
TableWrites::TableWrites(FrameSender& sender, Scheduler& scheduler, const LinkStatus& link, ModelFeed& feed,
                         QObject* parent)
    : QObject(parent),
      link_(link),
      feed_(feed),
      lampSender_(sender),
      lamps_(lampSender_, scheduler,
             LampRule::Frames{[this](const int& n) { return lampReadRequest(link_.modelCode(), n); },
                              [this](const int&, const LampValues& lamp) { return lampWrite(link_.modelCode(), lamp); },
                              [](const int& n) { return "lamp/" + QByteArray::number(n); }, kReadDelayMs,
                              kWriteDelayMs, 1}),
      groups_(sender, scheduler,
              GroupRule::Frames{[this](const int& g) { return groupReadRequest(link_.modelCode(), g); },
                                [this](const int&, const GroupValues& group) { return groupWrite(link_.modelCode(), group); },
                                [](const int& g) { return "group/" + QByteArray::number(g); }, kReadDelayMs,
                                kWriteDelayMs, 1}),
      figureSender_(sender)
{
    // The records are watched before the feed learns of this object, so the first answer passed in
    // meets a rule that knows its record.
    watchAll();
    feed_.setTableWrites(this);
    connect(&link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected) {
            lamps_.linkLost();
            groups_.linkLost();
        }
    });
}

void TableWrites::watchAll()
{
    for (int n = 1; n <= CDataModel::kLamps; ++n)
        lamps_.watch(n);
    for (int g = 1; g <= CDataModel::kGroups; ++g)
        groups_.watch(g);
}

void TableWrites::writeLamp(const LampValues& lamp, int delayAfterMs)
{
    if (!link_.isConnected() || lamp.lampNo < 1 || lamp.lampNo > CDataModel::kLamps)
        return;
    // The page's row is the whole record; fields it does not show stay as the controller has them.
    const LampValues asSent = lampAsSent(lamp);
    // The pause holds only for frames sent inside edit(). An edit that has to wait and is sent
    // later finds it reset and goes out with the rule's own delay.
    lampSender_.pauseMs_ = delayAfterMs;
    const bool written = lamps_.edit(lamp.lampNo, [asSent](LampValues& record) { record = asSent; });
    lampSender_.pauseMs_.reset();
    // The model changes only when edit() reports the write as made; a waiting edit leaves it
    // alone.
    if (written)
        feed_.lampWritten(*lamps_.record(lamp.lampNo));
}

void TableWrites::writeGroup(const GroupValues& group)
{
    if (!link_.isConnected() || group.groupNo < 1 || group.groupNo > CDataModel::kGroups)
        return;
    const GroupValues asSent = groupAsSent(group);
    if (groups_.edit(group.groupNo, [asSent](GroupValues& record) { record = asSent; }))
        feed_.groupWritten(*groups_.record(group.groupNo));
}

void TableWrites::writeFigure(const figure_record::Figure& figure, int mode)
{
    if (!link_.isConnected() || figure.number < 1 || figure.number > CDataModel::kFigureNames)
        return;
    // No record rule is involved, so a figure does not wait for anything to be read first.
    figureSender_.send(figure_record::writeFrame(link_.modelCode(), figure, mode), kFigureWriteDelayMs);
    feed_.figureWritten(figure.table, figure.number, figure.name);
}

std::optional<LampValues> TableWrites::lampAnswer(const LampValues& answer, bool toWrite)
{
    const auto kind = toWrite ? LampRule::Answer::WriteEcho : LampRule::Answer::Read;
    if (!lamps_.receive(answer.lampNo, answer, kind))
        return std::nullopt;
    // Returns the rule's record and not the answer, so the model and the rule hold the same
    // values.
    return *lamps_.record(answer.lampNo);
}

std::optional<GroupValues> TableWrites::groupAnswer(const GroupValues& answer, bool toWrite)
{
    const auto kind = toWrite ? GroupRule::Answer::WriteEcho : GroupRule::Answer::Read;
    if (!groups_.receive(answer.groupNo, answer, kind))
        return std::nullopt;
    return *groups_.record(answer.groupNo);
}

void TableWrites::damaged()
{
    // Only records an edit waits for: the others come with the reads of their table.
    for (int n = 1; n <= CDataModel::kLamps; ++n) {
        // The call brings no record number, so the whole table is searched for records with
        // waiting edits.
        if (lamps_.hasHeldEdits(n))
            lamps_.reload(n);
    }
    for (int g = 1; g <= CDataModel::kGroups; ++g) {
        if (groups_.hasHeldEdits(g))
            groups_.reload(g);
    }
}

void TableWrites::lampsCleared()
{
    // A deletion is treated like a lost link: the rule gives up what it had under way for lamps.
    lamps_.linkLost();
}

void TableWrites::groupsCleared()
{
    groups_.linkLost();
}
