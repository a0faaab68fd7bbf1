#pragma once
#include "vantor/model/figure_record.h"
#include "vantor/model/group_codec.h"
#include "vantor/model/lamp_codec.h"
#include "vantor/page/record_rule.h"

#include <QObject>

#include <optional>

class LinkStatus;
class ModelFeed;

// Lamp and group records written to the controller, on the one record rule: every lamp and
// group is on show (the connect-time reads bring them), an edit is one write of the whole record
// and the model takes it as sent; an answer counts only as the rule says (none older than the
// newest write of the record). Edits wait for a record that has not arrived. With no controller
// connected nothing is written or held: the model keeps what the controller last reported, and
// the reads after connecting show it.
class TableWrites : public QObject {
    Q_OBJECT
public:
    static constexpr int kWriteDelayMs = 50;

    TableWrites(FrameSender& sender, Scheduler& scheduler, const LinkStatus& link, ModelFeed& feed,
                QObject* parent = nullptr);

    void writeLamp(const LampValues& lamp, int delayAfterMs = kWriteDelayMs);
    void writeGroup(const GroupValues& group);
    // A figure saved to the controller under its number (a whole write, not a record edit): its
    // name goes into the model's name table as sent, so the number is taken at once.
    static constexpr int kFigureWriteDelayMs = 100;
    void writeFigure(const figure_record::Figure& figure, int mode);

    // For the feed: what an answer leaves in the record, or nothing when it does not count.
    std::optional<LampValues> lampAnswer(const LampValues& answer, bool toWrite);
    std::optional<GroupValues> groupAnswer(const GroupValues& answer, bool toWrite);
    // A lamp or group answer was dropped as damaged: records edits wait for are asked again.
    void damaged();
    // All lamps or groups deleted: nothing of them is on its way any more.
    void lampsCleared();
    void groupsCleared();

private:
    using LampRule = RecordRule<int, LampValues>;
    using GroupRule = RecordRule<int, GroupValues>;

    // The rule's frames with the pause this write asks for (lamps added from RDM want longer).
    class PausedSender : public FrameSender {
    public:
        explicit PausedSender(FrameSender& inner) : inner_(inner) {}
        void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey) override
        {
            inner_.send(frame, pauseMs_ ? *pauseMs_ : delayAfterMs, supersedeKey);
        }
        std::optional<int> pauseMs_;

    private:
        FrameSender& inner_;
    };

    void watchAll();

    const LinkStatus& link_;
    ModelFeed& feed_;
    PausedSender lampSender_;
    LampRule lamps_;
    GroupRule groups_;
    FrameSender& figureSender_;
};
