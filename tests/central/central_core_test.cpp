/*
 * Checks the central-control logic without widgets or a link: the list of codes, the conversion
 * between box texts and bytes, the request frames, the parsing of answers and the editor that
 * joins these parts. Expected frames and faked answers both come from sealed(), which gets the
 * leading bytes, the total length and, where needed, values for fixed positions. The editor tests
 * run CentralControlEditor on a recording sender and a fake scheduler. They call it, hand it
 * answers directly and look at the frames recorded so far, so the order of calls within a test
 * matters.
 */
#include "vantor/central/central_codes.h"
#include "vantor/central/central_control_editor.h"
#include "vantor/central/central_frames.h"
#include "vantor/central/central_replies.h"
#include "vantor/central/code_rows.h"

#include "answer_frames.h"
#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <gtest/gtest.h>

using answer_frames::sealed;
using code_rows::Medium;

namespace {

constexpr std::uint8_t M = 0xB3;

TEST(CentralCodes, ListHoldsEveryCodeAtItsIndexWithItsOwnText)
{
    // The samples sit where the naming changes. Each light takes three entries, so light 36's last
    // one is 36 * 3 + 2 = 110. From 111 on the label is the index minus 70, up to 99 at 169. After
    // that each letter covers ten entries: A0 is 170, C0 is 190 and D0 is 200.
    const struct {
        int index;
        const char* text;
    } cases[] = {
        {0, "灯光00"},          {1, "灯光00亮度加"},          {2, "灯光00亮度减"},
        {110, "灯光36亮度减"},  {111, "中控41(服务灯闪烁)"},  {141, "中控71(流行/剧场 音效2)"},
        {142, "中控72(专业 音效3"}, {157, "中控87(欣赏)"},   {158, "中控88"},
        {169, "中控99"},        {170, "中控A0"},              {177, "中控A7"},
        {178, "中控A8(测试1)"}, {190, "中控C0(门牌灯紫色常亮"}, {195, "中控C5(门牌灯白色闪烁)"},
        {196, "中控C6"},        {199, "中控C9"},              {200, "中控D0"},
        {201, "中控D1"},
    };
    EXPECT_EQ(central_codes::texts().size(), central_codes::kCount);
    for (const auto& c : cases)
        EXPECT_EQ(central_codes::text(c.index), QString::fromUtf8(c.text)) << c.index;
    // The index just past the last code gives an empty text, so a caller may ask for it without a
    // range check.
    EXPECT_TRUE(central_codes::text(202).isEmpty());
}

TEST(CodeRows, BoxesAreReadUpToTheFirstEmptyOne)
{
    // An empty box ends the row, so the FF behind it is not read. Blanks around a text are dropped
    // and lower case is accepted. A malformed box still yields a byte and keeps its place: G1
    // becomes 01 and 1Z becomes 10, as just the bad digit counts 0.
    const struct {
        QStringList boxes;
        QByteArray bytes;
    } cases[] = {
        {{"1A", "b2", "", "FF"}, QByteArray::fromHex("1AB2")},
        {{" 0a ", "Ff"}, QByteArray::fromHex("0AFF")},
        {{"7"}, QByteArray::fromHex("00")},       // one character gives 0
        {{"G1", "1Z"}, QByteArray::fromHex("0110")},  // other characters count 0
        {{"", "12"}, QByteArray()},
        {{}, QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_rows::parseBoxes(c.boxes).toHex(), c.bytes.toHex()) << c.boxes.join('|').toStdString();
    // Thirteen filled boxes, one more than a frame has room for: the surplus is dropped and does
    // not make the whole row fail.
    QStringList thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen << QStringLiteral("01");
    EXPECT_EQ(code_rows::parseBoxes(thirteen).size(), code_rows::kBoxesPerRow);
}

TEST(CodeRows, BoxTextsAreTwoUpperCaseDigitsThenEmpty)
{
    const QStringList texts = code_rows::boxTexts(QByteArray::fromHex("0AFF"));
    // The list has an entry for every box of the row, not just for the two bytes, so a caller can
    // refill a row and blank its old texts in one pass.
    ASSERT_EQ(texts.size(), code_rows::kBoxesPerRow);
    EXPECT_EQ(texts.at(0), QStringLiteral("0A"));
    EXPECT_EQ(texts.at(1), QStringLiteral("FF"));
    EXPECT_TRUE(texts.at(2).isEmpty());
}

TEST(CentralFrames, EveryFrameLaidOutByteForByte)
{
    // The second byte of the sealed frames repeats the total length, 0x0A for 10 or 0x14 for 20.
    // The row byte is the Medium's own value, such as 5 for infrared and 6 for upstream. Erasing
    // puts that value minus 0x40 where a write has its count. The test frame differs: five fixed
    // bytes without M, with code 111 as 6F.
    const struct {
        const char* name;
        QByteArray frame;
        QByteArray expected;
    } cases[] = {
        // FA len cmd M G ...
        {"read code 111", central_frames::readCode(M, 111), sealed({0xFA, 0x0A, 0xD3, M, 0x6F}, 10)},
        {"learn infrared", central_frames::startLearning(M, 3, Medium::Infrared),
         sealed({0xFA, 0x0A, 0xD4, M, 3, 5}, 10)},
        {"learn panel 1", central_frames::startLearning(M, 3, Medium::Panel1), sealed({0xFA, 0x0A, 0xD4, M, 3, 1}, 10)},
        {"stop learning", central_frames::stopLearning(M, 3), sealed({0xFA, 0x0A, 0xD4, M, 3}, 10)},
        // row 6, N = 2, the bytes
        {"write upstream", central_frames::writeSequence(M, 9, Medium::Upstream, QByteArray::fromHex("1AB2")),
         sealed({0xFA, 0x14, 0xD2, M, 9, 6, 2, 0x1A, 0xB2}, 20)},
        {"write nothing", central_frames::writeSequence(M, 9, Medium::Upstream, {}), sealed({0xFA, 0x14, 0xD2, M, 9, 6, 0}, 20)},
        // 0x05 - 0x40 wraps to 0xC5
        {"erase infrared", central_frames::eraseSequence(M, 3, Medium::Infrared), sealed({0xFA, 0x14, 0xD2, M, 3, 5, 0xC5}, 20)},
        {"erase downstream", central_frames::eraseSequence(M, 3, Medium::Downstream),
         sealed({0xFA, 0x14, 0xD2, M, 3, 7, 0xC7}, 20)},
        {"cheer on", central_frames::cheerAndBoo(M, 4, true, false), sealed({0xFA, 0x14, 0xD2, M, 4, 8, 2, 1, 0}, 20)},
        {"test", central_frames::testCode(111), QByteArray::fromHex("EA05E16FFF")},
        {"read options", central_frames::readOptions(M), sealed({0xFA, 0x14, 0x64, M, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 20)},
        {"write options", central_frames::writeOptions(M, {1, 0, 1, 1, 16}), sealed({0xFA, 0x14, 0x64, M, 2, 1, 1, 0, 1, 1, 16}, 20)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.frame.toHex(' '), c.expected.toHex(' ')) << c.name;
    // More than twelve bytes never spill into the checksum.
    const QByteArray long13 = central_frames::writeSequence(M, 1, Medium::Downstream, QByteArray(13, char(0x55)));
    // Bytes 0 to 6 are the head and byte 19 is the checksum, which leaves 7 to 18 for data. A
    // thirteenth data byte would land on the checksum, so the count is cut to 12 along with the
    // data.
    EXPECT_EQ(long13.size(), 20);
    EXPECT_EQ(quint8(long13[6]), 12);
}

// Builds the 64-byte answer to a code read. Each pair in `at` is a position and the value to put
// there.
QByteArray codeAnswer(int code, std::initializer_list<std::pair<int, int>> at)
{
    return sealed({0xFD, 0x40, 0xD3, M, code}, 64, at);
}

TEST(CentralReplies, CodeAnswerFillsEachRowAndCutsCountsToTheRow)
{
    // The infrared bytes stand at 6 to 9 without a count. The other rows begin with a count
    // followed by their bytes: panel 1 at 10, upstream at 34, downstream at 47. The step from 34
    // to 47 is 13, one count and twelve bytes. Cheer and boo are the flags at 60 and 61.
    const auto answer = central_replies::codeSequences(codeAnswer(
        7, {{6, 0x11}, {7, 0x22}, {8, 0x33}, {9, 0x44}, {10, 2}, {11, 0xA1}, {12, 0xA2},
            {34, 40}, {47, 1}, {48, 0x5E}, {60, 1}, {61, 0}}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, 7);
    EXPECT_EQ(answer->rows.at(Medium::Infrared).toHex(), "11223344");
    EXPECT_EQ(answer->rows.at(Medium::Panel1).toHex(), "a1a2");
    EXPECT_EQ(answer->rows.at(Medium::Panel2).size(), 0);
    // A count of 40 is cut to the twelve bytes the row has.
    EXPECT_EQ(answer->rows.at(Medium::Upstream).size(), 12);
    EXPECT_EQ(answer->rows.at(Medium::Downstream).toHex(), "5e");
    EXPECT_TRUE(answer->cheer);
    EXPECT_FALSE(answer->boo);
    EXPECT_FALSE(answer->infraredNone);

    // Four FF bytes mean that no infrared code is stored. The row is then missing from the map
    // rather than present and empty, so readers must check for it before they call at().
    const auto none = central_replies::codeSequences(codeAnswer(7, {{6, 0xFF}, {7, 0xFF}, {8, 0xFF}, {9, 0xFF}}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->infraredNone);
    EXPECT_EQ(none->rows.count(Medium::Infrared), 0u);

    // A frame cut short gives no result at all, never a partly filled one.
    EXPECT_FALSE(central_replies::codeSequences(codeAnswer(7, {}).left(40)));
}

TEST(CentralReplies, LearnedCodeGoesToInfraredOrPanelOneAndIsCutToItsRow)
{
    // Byte 5 names the row and byte 6 the count. The count says 9, but an infrared row has four
    // bytes, so 05 to 09 are dropped.
    const auto infrared = central_replies::learnedCode(
        sealed({0xFD, 0x14, 0xD4, M, 3, 5, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 20));
    ASSERT_TRUE(infrared);
    EXPECT_EQ(infrared->medium, Medium::Infrared);
    EXPECT_EQ(infrared->bytes.toHex(), "01020304");
    // Row byte 2 is filed under Panel1 too, although learning for that row is requested with 1.
    const auto panel = central_replies::learnedCode(sealed({0xFD, 0x14, 0xD4, M, 3, 2, 3, 0xAA, 0xBB, 0xCC}, 20));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->medium, Medium::Panel1);
    EXPECT_EQ(panel->bytes.toHex(), "aabbcc");
    // A count beyond the frame reads only what the frame holds.
    const auto huge = central_replies::learnedCode(sealed({0xFD, 0x14, 0xD4, M, 3, 1, 200}, 20));
    ASSERT_TRUE(huge);
    // The frame has twelve data bytes between count and checksum, but panel 1 takes five, so the
    // row's limit is the one that applies.
    EXPECT_EQ(huge->bytes.size(), 5);
}

class CentralEditorTest : public ::testing::Test {
protected:
    QList<QByteArray> frames() const
    {
        QList<QByteArray> out;
        for (const auto& s : sender.sent)
            out << s.frame;
        return out;
    }
    // Builds the controller's options answer: the action is byte 5 and the option values are bytes
    // 6 to 10, with the service call first and the frequency last. A value of FF means the
    // controller leaves that option out.
    QByteArray optionsAnswer(std::initializer_list<int> bytes6to10, int action = 0)
    {
        QByteArray head = QByteArray::fromHex("FD1464B302");
        head.append(char(action));
        for (int b : bytes6to10)
            head.append(char(b));
        return sealed(head, 20);
    }

    // The editor is constructed from the sender and the scheduler, so both must be declared before
    // it.
    FakeScheduler scheduler;
    RecordingFrameSender sender;
    CentralControlEditor editor{sender, scheduler, [] { return M; }};
};

TEST_F(CentralEditorTest, SelectingACodeReadsItAndOnlyItsOwnAnswerFillsTheRows)
{
    // Connected before the code is selected, so that a row filled too early would be recorded as
    // well.
    QList<std::pair<Medium, QByteArray>> filled;
    QObject::connect(&editor, &CentralControlEditor::rowFilled,
                     [&](Medium m, const QByteArray& b) { filled.append({m, b}); });
    editor.selectCode(111);
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(quint8(frames().first()[4]), 0x6F);
    EXPECT_EQ(sender.sent.first().delayAfterMs, 50);

    // An answer of the code left behind comes late: nothing on show changes.
    editor.receiveCodeSequences(codeAnswer(0, {{10, 1}, {11, 0x99}}));
    // The answer names code 0 while 111 is selected, so it is dropped whole.
    EXPECT_TRUE(filled.isEmpty());
    editor.receiveCodeSequences(codeAnswer(111, {{10, 1}, {11, 0x42}, {61, 1}}));
    ASSERT_FALSE(filled.isEmpty());
    // Other rows may be reported for the same answer, in whatever order, so the test looks for the
    // panel 1 entry among them.
    EXPECT_TRUE(std::any_of(filled.begin(), filled.end(), [](const auto& f) {
        return f.first == Medium::Panel1 && f.second == QByteArray::fromHex("42");
    }));
    EXPECT_TRUE(editor.boo());
}

TEST_F(CentralEditorTest, CheerAndBooAreNeverBothOn)
{
    // Boo goes on first, so that switching cheer on has something to switch off.
    editor.setBoo(true);
    editor.setCheer(true);
    EXPECT_TRUE(editor.cheer());
    EXPECT_FALSE(editor.boo());
    // C = 1, B = 0
    EXPECT_EQ(frames().last().mid(5, 4).toHex(), "08020100");
}

TEST_F(CentralEditorTest, OptionEditsWaitForTheControllersOptionsAndKeepWhatItLeavesOut)
{
    editor.showPage();
    // The number of read requests is taken as a baseline, so the test does not depend on how many
    // showPage() sends.
    const int reads = int(frames().size());
    editor.setOption(CentralControlEditor::Option::LightUplinkBlocked, 0);
    EXPECT_EQ(frames().size(), reads) << "nothing is written before the options arrived";

    // Byte 7 FF: the light uplink keeps what was shown, then the held edit is written over it.
    editor.receiveOptions(optionsAnswer({1, 0xFF, 0, 1, 9}));
    ASSERT_TRUE(editor.optionsArrived());
    ASSERT_EQ(frames().size(), reads + 1);
    // From byte 4 on: 02, then 01 for writing, then the options 1, 0, 0, 1, 9. The second option
    // is the held edit, the others come from the answer.
    EXPECT_EQ(frames().last().mid(4, 7).toHex(), "02010100000109");
    EXPECT_EQ(sender.sent.last().delayAfterMs, 100);
    EXPECT_FALSE(sender.sent.last().supersedeKey.isEmpty());

    // A frequency outside 1 to 16 is neither taken from an answer nor sent.
    editor.setOption(CentralControlEditor::Option::Frequency, 17);
    // 17 is refused outright. It is not cut to 16 and sent.
    EXPECT_EQ(frames().size(), reads + 1);
}

TEST_F(CentralEditorTest, UnchangedBytesBeforeTheFirstAnswerShowTheInitialOptions)
{
    editor.showPage();
    editor.receiveOptions(optionsAnswer({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(editor.options(), CentralControlEditor::kInitialOptions);
    // The second answer is judged value by value: four options are taken although the frequency
    // beside them is refused and stays at 1.
    editor.showPage();
    editor.receiveOptions(optionsAnswer({1, 0, 0, 1, 0}));
    // A frequency of 0 is out of range: the shown one stays.
    const central_frames::Options expected{1, 0, 0, 1, 1};
    EXPECT_EQ(editor.options(), expected);
}

}  // namespace
