#include "vantor/page/record_rule.h"

#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Two fields, so that a replayed edit visibly keeps the field it did not touch.
struct Pair {
    int a = 0;
    int b = 0;
    bool operator==(const Pair&) const = default;
};

using Rule = RecordRule<int, Pair>;

QByteArray text(const Pair& p)
{
    return QByteArray::number(p.a) + '/' + QByteArray::number(p.b);
}

// Drives one rule from a script, one step a line:
//   showOnly K | show K | hideAll | edit K a|b V | read K|- A/B | echo K A/B | damaged | linkLost
//   | wait MS | part G A/B (an answer that carries only the group: keys are mode * 100 + group)
// Frames come out as "R1" (read of record 1) and "W1=3/4" (write of record 1).
class Script {
public:
    Script()
        : rule(sender, scheduler,
               Rule::Frames{[](int key) { return "R" + QByteArray::number(key); },
                            [](int key, const Pair& p) { return "W" + QByteArray::number(key) + '=' + text(p); },
                            [](int key) { return "pair/" + QByteArray::number(key); }, 100, 100, 1})
    {
    }

    void run(const std::vector<std::string>& steps)
    {
        for (const std::string& step : steps)
            apply(QString::fromStdString(step).split(' '));
    }

    QStringList frames() const
    {
        QStringList out;
        for (const auto& s : sender.sent)
            out << QString::fromLatin1(s.frame);
        return out;
    }

    // What the page shows for `key`: "-" before it arrived.
    std::string shown(int key) const
    {
        const Pair* p = rule.record(key);
        return p ? text(*p).toStdString() : "-";
    }

    RecordingFrameSender sender;
    FakeScheduler scheduler;
    Rule rule;

private:
    static Pair pair(const QString& s)
    {
        const QStringList parts = s.split('/');
        return Pair{parts.at(0).toInt(), parts.at(1).toInt()};
    }
    static std::optional<int> key(const QString& s)
    {
        return s == "-" ? std::nullopt : std::optional<int>(s.toInt());
    }

    void apply(const QStringList& w)
    {
        const QString& verb = w.at(0);
        if (verb == "showOnly")
            rule.showOnly(w.at(1).toInt());
        else if (verb == "show")
            rule.show(w.at(1).toInt());
        else if (verb == "hideAll")
            rule.hideAll();
        else if (verb == "edit") {
            const int value = w.at(3).toInt();
            const bool a = w.at(2) == "a";
            rule.edit(w.at(1).toInt(), [=](Pair& p) { (a ? p.a : p.b) = value; });
        } else if (verb == "read")
            rule.receive(key(w.at(1)), pair(w.at(2)), Rule::Answer::Read);
        else if (verb == "part") {
            const int group = w.at(1).toInt();
            rule.receivePart([group](int key) { return key % 100 == group; }, pair(w.at(2)));
        } else if (verb == "echo")
            rule.receive(key(w.at(1)), pair(w.at(2)), Rule::Answer::WriteEcho);
        else if (verb == "damaged")
            rule.damaged();
        else if (verb == "linkLost")
            rule.linkLost();
        else if (verb == "wait")
            scheduler.advance(w.at(1).toInt());
        else
            ADD_FAILURE() << "unknown step " << verb.toStdString();
    }
};

struct Interleaving {
    const char* name;
    std::vector<std::string> steps;
    int key;                   // the record looked at
    std::string shown;         // what the page shows of it at the end
    QStringList frames;        // every frame sent, in order
};

void PrintTo(const Interleaving& c, std::ostream* os)
{
    *os << c.name;
}

class RecordRuleInterleavings : public ::testing::TestWithParam<Interleaving> {};

TEST_P(RecordRuleInterleavings, ShowsAndWritesOnlyWhatTheControllerAndTheInstallerSaid)
{
    const Interleaving& c = GetParam();
    Script script;
    script.run(c.steps);
    EXPECT_EQ(script.shown(c.key), c.shown);
    EXPECT_EQ(script.frames(), c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRuleInterleavings,
    ::testing::Values(
        // The edit waits for the record and is replayed onto it: no blank b goes out.
        Interleaving{"EditBeforeTheRecordArrives",
                     {"showOnly 1", "edit 1 a 5", "edit 1 a 6", "read 1 0/9"},
                     1, "6/9", {"R1", "W1=6/9"}},
        // Each echo comes one edit late; the edit of b after them must carry the newest a.
        Interleaving{"ThreeQuickEditsAnswersLaggingByOne",
                     {"showOnly 1", "read 1 0/0", "edit 1 a 1", "edit 1 a 2", "echo 1 1/0", "edit 1 a 3",
                      "echo 1 2/0", "edit 1 b 7", "echo 1 3/0"},
                     1, "3/7", {"R1", "W1=1/0", "W1=2/0", "W1=3/0", "W1=3/7"}},
        Interleaving{"ThreeQuickEditsAnswersLaggingByTwo",
                     {"showOnly 1", "read 1 0/0", "edit 1 a 1", "edit 1 a 2", "edit 1 a 3", "echo 1 1/0",
                      "edit 1 b 7", "echo 1 2/0", "echo 1 3/0"},
                     1, "3/7", {"R1", "W1=1/0", "W1=2/0", "W1=3/0", "W1=3/7"}},
        // Stored otherwise than sent (the controller's own word), but only for the newest write.
        Interleaving{"EchoAfterANewerEdit",
                     {"showOnly 1", "read 1 0/0", "edit 1 a 1", "edit 1 a 2", "echo 1 1/4"},
                     1, "2/0", {"R1", "W1=1/0", "W1=2/0"}},
        Interleaving{"EchoOfTheNewestWriteStoredOtherwise",
                     {"showOnly 1", "read 1 0/0", "edit 1 a 1", "echo 1 1/4", "edit 1 a 2"},
                     1, "2/4", {"R1", "W1=1/0", "W1=2/4"}},
        // The first write's echo never comes; the next edit's echo still counts.
        Interleaving{"DroppedAnswerDoesNotFreezeLaterAnswers",
                     {"showOnly 1", "read 1 0/0", "edit 1 a 1", "wait 3000", "edit 1 a 2", "echo 1 2/5"},
                     1, "2/5", {"R1", "W1=1/0", "W1=2/0"}},
        // Answers carry no key: the first belongs to the record left behind.
        Interleaving{"ChangeWithTwoReadsInFlightUnkeyed",
                     {"showOnly 3", "showOnly 4", "read - 3/3", "edit 4 a 9", "read - 4/4"},
                     4, "9/4", {"R3", "R4", "W4=9/4"}},
        Interleaving{"ChangeWithTwoReadsInFlightKeyed",
                     {"showOnly 3", "showOnly 4", "read 3 3/3", "edit 4 a 9", "read 4 4/4"},
                     4, "9/4", {"R3", "R4", "W4=9/4"}},
        // Back to the first record before its answer came: taken only from the read asked last.
        Interleaving{"BackAndForthUnkeyedWithTheMiddleAnswerLost",
                     {"showOnly 3", "showOnly 4", "showOnly 3", "read - 3/3", "read - 3/3", "wait 3000",
                      "read - 3/3"},
                     3, "3/3", {"R3", "R4", "R3", "R3"}},
        // Groups 5 and 6 of mode 1 asked, then group 5 of mode 2; the answers carry the group only.
        Interleaving{"ModeChangeWithTwoReadsInFlightPartKeys",
                     {"show 105", "show 106", "hideAll", "show 205", "edit 205 a 9", "part 5 1/1", "part 6 1/1",
                      "part 5 2/2"},
                     205, "9/2", {"R105", "R106", "R205", "W205=9/2"}},
        Interleaving{"DamagedAnswerAsksAgain",
                     {"showOnly 1", "edit 1 a 2", "damaged", "read 1 0/8"},
                     1, "2/8", {"R1", "R1", "W1=2/8"}},
        // The second read's answer was asked before the write, so it predates it.
        Interleaving{"ReadAnswerOlderThanAWrite",
                     {"showOnly 1", "damaged", "read 1 0/0", "edit 1 a 4", "read 1 0/0"},
                     1, "4/0", {"R1", "R1", "W1=4/0"}},
        Interleaving{"LostReadIsAskedAgain",
                     {"showOnly 1", "wait 2999", "show 1", "wait 1", "read - 1/1"},
                     1, "1/1", {"R1", "R1"}},
        Interleaving{"LinkLostForgetsEverything",
                     {"showOnly 1", "read 1 0/0", "edit 1 a 1", "linkLost", "echo 1 1/0", "edit 1 a 2"},
                     1, "-", {"R1", "W1=1/0", "R1"}}),
    [](const ::testing::TestParamInfo<Interleaving>& info) { return std::string(info.param.name); });

TEST(RecordRule, EveryWriteCarriesTheRecordsSupersedeKeyAndReadsNone)
{
    Script script;
    script.run({"showOnly 2", "read 2 0/0", "edit 2 a 1", "edit 2 a 2"});
    ASSERT_EQ(script.sender.sent.size(), 3);
    EXPECT_TRUE(script.sender.sent.at(0).supersedeKey.isEmpty());
    EXPECT_EQ(script.sender.sent.at(1).supersedeKey, "pair/2");
    EXPECT_EQ(script.sender.sent.at(2).supersedeKey, "pair/2");
}

TEST(RecordRule, ManyRecordsOnShowTakeTheirOwnKeyedAnswers)
{
    Script script;
    script.run({"show 1", "show 2", "read 1 1/1", "edit 2 b 9", "edit 1 a 5", "read 2 2/2"});
    EXPECT_EQ(script.shown(1), "5/1");
    EXPECT_EQ(script.shown(2), "2/9");
    EXPECT_EQ(script.frames(), (QStringList{"R1", "R2", "W1=5/1", "W2=2/9"}));
}

TEST(RecordRule, ARecordNoLongerOnShowTakesNothingAndDropsHeldEdits)
{
    Script script;
    script.run({"showOnly 1", "edit 1 a 5", "showOnly 2", "read 1 1/1", "read 2 2/2"});
    EXPECT_EQ(script.shown(1), "-");
    EXPECT_EQ(script.shown(2), "2/2");
    EXPECT_EQ(script.frames(), (QStringList{"R1", "R2"}));
}

}  // namespace
