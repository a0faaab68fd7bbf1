/*
 * Drives the figure dialog through its widgets and save() against a fake page context, with no
 * controller behind it. Frames the dialog sends pile up in the fake sender, where the tests sort
 * them into reads and writes; answers go back in through the dispatcher. Replies to prompts must
 * be queued before save() is called, because save() takes them while it runs. The names known to
 * the model decide the number a figure is saved under, so the fixture marks 1 to 120 as known and
 * empty before each test.
 */
#include "vantor/figure/dlg_page_show_graph.h"
#include "vantor/figure/dlg_show_graph.h"

#include "fake_page_context.h"

#include "common/controller_protocol.h"
#include "common/gbk_text.h"
#include "controls/my_numeric_edit.h"
#include "vantor/model/figure_record.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kModel = 0x21;

// Builds the controller's answer out of a write frame, since both carry number, points and name at
// the same places. Byte 0 becomes 0xFD and byte 5 goes back to 0, the read action; the checksum
// over the first 63 bytes must then be worked out again, as both changes outdate it.
QByteArray figureAnswer(FigureTable table, int number, const figure_geometry::Points& points, const QString& name)
{
    // The mode is fixed at 1 here. A dialog opened in mode 7 still takes such an answer, so
    // matching goes by table and number.
    QByteArray frame = figure_record::writeFrame(kModel, {table, number, points, name}, 1);
    frame[0] = char(0xFD);
    frame[5] = 0;
    frame[63] = char(controller_protocol::checksum(frame, 63));
    return frame;
}

// A file that can't be opened gives an empty array, so a missing file shows up as a failed count
// of lines.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FigureDialogTest : public ::testing::Test {
protected:
    // Connects first and then marks the names, so that dialogs opened in a test body start from a
    // connected model with known names.
    FigureDialogTest()
    {
        fakes.status.connectAs(kModel);
        readNamesAtConnection();
    }

    // Shows the dialog at once, because showing it sends the read of its figure. A test that
    // counts reads has to allow for that frame or clear the sent list afterwards.
    std::unique_ptr<CDlgShowGraph> open(FigureTable table, int number, int mode = 4)
    {
        auto dialog = std::make_unique<CDlgShowGraph>(fakes.context, table, mode, number);
        dialog->show();
        return dialog;
    }
    // Picks the 64-byte figure frames with the given action in byte 5, 0 for reads and 1 for
    // writes, in sending order. The size is tested first, so shorter frames are not indexed past
    // their end.
    QList<QByteArray> figureFrames(int action) const
    {
        QList<QByteArray> frames;
        for (const auto& sent : fakes.sender.sent)
            if (sent.frame.size() == 64 && sent.frame[2] == char(0x61) && sent.frame[5] == char(action))
                frames << sent.frame;
        return frames;
    }
    // What the connect-time reads leave: names 1 to 120 known, all empty.
    void readNamesAtConnection()
    {
        // An empty name still counts as known and means the number is free. Numbers from 121 up
        // stay unknown, so a search that gets that far has to ask the controller.
        for (FigureTable table : {FigureTable::Motion, FigureTable::Colour})
            for (int n = 1; n <= 120; ++n)
                fakes.feed.figureWritten(table, n, QString());
    }
    // Both ends are included. Naming a stretch makes its numbers taken, which pushes the search
    // for a free number past it.
    void nameAll(FigureTable table, int from, int to)
    {
        for (int n = from; n <= to; ++n)
            fakes.feed.figureWritten(table, n, QStringLiteral("f%1").arg(n));
    }

    // Dialogs are locals of the test bodies, so they are destroyed before this context and the
    // folder below it.
    FakePageContext fakes;
    QTemporaryDir dir;
};

TEST_F(FigureDialogTest, ShowingReadsTheFigureAndItsAnswerReplacesTheDefault)
{
    auto dialog = open(FigureTable::Motion, 52, 7);
    const QList<QByteArray> reads = figureFrames(0);
    ASSERT_EQ(reads.size(), 1);
    // 0x40 is the length 64, 0x21 the model, 0x80 the motion table, the following 00 the read
    // action, 07 the dialog's mode and 0x34 the number 52.
    EXPECT_EQ(reads[0].left(9).toHex(' '), QByteArray("fa 40 61 21 80 00 00 07 34"));
    EXPECT_EQ(dialog->shape().points(), figure_geometry::defaultPoints());

    figure_geometry::Points square{};
    // Runs from (0, 200) to (110, 90), so each coordinate fits the single byte it has in the frame
    // and comes back unchanged.
    for (int i = 0; i < 12; ++i)
        square[size_t(i)] = QPoint(10 * i, 200 - 10 * i);
    // Two near misses: the right table with the wrong number, then the right number in the wrong
    // table. Both must match before the dialog takes an answer.
    fakes.dispatcher.dispatch(figureAnswer(FigureTable::Motion, 53, square, "other"));
    fakes.dispatcher.dispatch(figureAnswer(FigureTable::Colour, 52, square, "gradient"));
    EXPECT_EQ(dialog->shape().points(), figure_geometry::defaultPoints()) << "another figure's answer";

    fakes.dispatcher.dispatch(figureAnswer(FigureTable::Motion, 52, square, "zigzag"));
    EXPECT_EQ(dialog->shape().points(), square);
    EXPECT_EQ(dialog->name(), QStringLiteral("zigzag"));
    EXPECT_EQ(fakes.model.figureNames(FigureTable::Motion).at(52), QStringLiteral("zigzag")) << "the model learns it";
}

TEST_F(FigureDialogTest, ButtonsZoomTurnAndReset)
{
    auto dialog = open(FigureTable::Motion, 3);
    dialog->zoomInButton()->click();
    EXPECT_EQ(dialog->shape().points()[0], QPoint(245, 119));
    // Without this reset the turn would start from the zoomed points and the numbers below would
    // not hold.
    dialog->resetButton()->click();
    dialog->angleEdit()->setText("90");
    dialog->rotateButton()->click();
    // Point 1 lies (115, -2) from the centre (125, 122). A quarter turn makes that (2, 115), hence
    // (127, 237).
    EXPECT_EQ(dialog->shape().points()[0], QPoint(127, 237));
    dialog->resetButton()->click();
    dialog->angleEdit()->setText("0");
    dialog->rotateButton()->click();
    EXPECT_EQ(dialog->angleEdit()->text(), QStringLiteral("1")) << "held at 1";
    EXPECT_EQ(dialog->shape().points()[0], QPoint(240, 122));
    dialog->zoomOutButton()->click();
    EXPECT_EQ(dialog->shape().centre(), QPoint(125, 122));
}

TEST_F(FigureDialogTest, MouseDragsAPointOrTheWholeFigure)
{
    auto dialog = open(FigureTable::Motion, 3);
    QWidget* canvas = dialog->canvas();
    const QPoint point1 = CDlgPageShowGraph::toCanvas(QPoint(240, 120));
    // Pressing 2 pixels off the point still picks it. The point is expected to end where the mouse
    // is, so the offset of the press is not carried along.
    QTest::mousePress(canvas, Qt::LeftButton, {}, point1 + QPoint(2, -2));
    QTest::mouseMove(canvas, CDlgPageShowGraph::toCanvas(QPoint(240, 123)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, CDlgPageShowGraph::toCanvas(QPoint(240, 123)));
    EXPECT_EQ(dialog->shape().points()[0], QPoint(240, 123));
    // Line 1-7 is now flat at 123 to 125: at x = 125, 123 + 115 * 2 / 220 = 124.05.
    EXPECT_EQ(dialog->shape().centre(), QPoint(125, 124));

    // (30, 30) is on no point, so this drag takes the whole figure by (10, -5): point 1 goes from
    // (240, 123) to (250, 118) and the centre from (125, 124) to (135, 119).
    QTest::mousePress(canvas, Qt::LeftButton, {}, CDlgPageShowGraph::toCanvas(QPoint(30, 30)));
    QTest::mouseMove(canvas, CDlgPageShowGraph::toCanvas(QPoint(40, 25)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, CDlgPageShowGraph::toCanvas(QPoint(40, 25)));
    EXPECT_EQ(dialog->shape().points()[0], QPoint(250, 118));
    EXPECT_EQ(dialog->shape().points()[6], QPoint(30, 120));
    EXPECT_EQ(dialog->shape().centre(), QPoint(135, 119));
}

TEST_F(FigureDialogTest, SavingABuiltInGradientGoesToTheFirstFreeUserNumber)
{
    auto dialog = open(FigureTable::Colour, 30, 2);
    // Ten samples on each of the four segments make the 40 lines expected in the sample file.
    dialog->sampleCountCombo()->setCurrentText("10");
    fakes.prompts.files.push_back(dir.filePath("wave.dat"));
    dialog->save();

    ASSERT_EQ(fakes.prompts.questions.size(), 1);
    // All names up to 120 are empty, so the search stops at the first user number for gradients,
    // 61.
    EXPECT_EQ(fakes.prompts.questions[0], QStringLiteral("图形数据将保存在渐变类型61中，是否继续?"));
    ASSERT_EQ(fakes.prompts.defaultNames.size(), 1);
    EXPECT_TRUE(fakes.prompts.defaultNames[0].endsWith(QStringLiteral("/颜色图形/.dat")));
    const QByteArray points = readFile(dir.filePath("wave.dat"));
    // Twelve points with x and y on lines of their own give 24 line ends; the sample file below
    // puts both on one line.
    EXPECT_EQ(points.count("\r\n"), 24);
    EXPECT_TRUE(points.startsWith("240\r\n120\r\n"));
    const QByteArray samples = readFile(dir.filePath("wave_Temp.dat"));
    EXPECT_EQ(samples.count("\r\n"), 40);
    EXPECT_TRUE(samples.startsWith("240, 120\r\n"));

    const QList<QByteArray> writes = figureFrames(1);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(std::uint8_t(writes[0][4]), 0x81);
    EXPECT_EQ(std::uint8_t(writes[0][7]), 2);
    EXPECT_EQ(std::uint8_t(writes[0][8]), 61);
    // Byte 33 holds the length of the name and the name follows it, taken from the title of the
    // chosen file.
    EXPECT_EQ(writes[0].mid(33, 5), QByteArray("\x04wave", 5));
    // The test dispatches no answer after the write, so the model learns this name from the save
    // itself.
    EXPECT_EQ(fakes.model.figureNames(FigureTable::Colour).at(61), QStringLiteral("wave"));

    // The number is taken now: the next save of a built-in one goes on.
    fakes.prompts.files.push_back(dir.filePath("wave2.dat"));
    // The question moves on to 62 and does not stay at 61, so saving has not turned the dialog
    // into one for figure 61: it still counts as opened for 30.
    dialog->save();
    EXPECT_EQ(fakes.prompts.questions.last(), QStringLiteral("图形数据将保存在渐变类型62中，是否继续?"));
}

TEST_F(FigureDialogTest, UserFiguresKeepTheirNumber)
{
    const std::tuple<FigureTable, int, QString> cases[] = {
        {FigureTable::Motion, 51, QStringLiteral("图形数据将保存在动作图形51中，是否继续?")},
        {FigureTable::Motion, 254, QStringLiteral("图形数据将保存在动作图形254中，是否继续?")},
        {FigureTable::Colour, 255, QStringLiteral("图形数据将保存在渐变类型255中，是否继续?")},
    };
    for (const auto& [table, number, question] : cases) {
        // With every known user number taken, a search would have to go on to 121. Getting the
        // dialog's own number back shows that no search takes place, even where that number
        // already has a name.
        nameAll(table, figure_numbers::firstUser(table), 120);
        auto dialog = open(table, number);
        fakes.prompts.answers.push_back(false);
        dialog->save();
        EXPECT_EQ(fakes.prompts.questions.last(), question);
        // The sent list is shared by all rounds of the loop, so this covers the earlier rounds as
        // well.
        EXPECT_TRUE(figureFrames(1).isEmpty()) << "No cancels";
    }
}

TEST_F(FigureDialogTest, PointsOffThePlaneBlockSaving)
{
    auto dialog = open(FigureTable::Motion, 60);
    QWidget* canvas = dialog->canvas();
    QTest::mousePress(canvas, Qt::LeftButton, {}, CDlgPageShowGraph::toCanvas(QPoint(125, 20)));
    QTest::mouseMove(canvas, CDlgPageShowGraph::toCanvas(QPoint(125, -4)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, CDlgPageShowGraph::toCanvas(QPoint(125, -4)));
    // The drag itself is not held at the edge of the plane. The limit applies when saving, so the
    // point must really be at -4 for the rest to mean anything.
    ASSERT_EQ(dialog->shape().points()[3], QPoint(125, -4));
    fakes.prompts.files.push_back(dir.filePath("x.dat"));
    dialog->save();
    // Each message is recorded as title and text joined by a bar.
    EXPECT_EQ(fakes.prompts.told, QStringList{QStringLiteral("提示|点的坐标不能小于0或者大于255，请修正。")});
    EXPECT_TRUE(fakes.prompts.questions.isEmpty());
    EXPECT_TRUE(figureFrames(1).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("x.dat")));
}

TEST_F(FigureDialogTest, NamesBeyondThoseReadAtConnectionAreReadBeforeChoosing)
{
    nameAll(FigureTable::Motion, 51, 120);
    auto dialog = open(FigureTable::Motion, 5, 3);
    // Drops the read of figure 5 sent on showing, so that the reads counted below are just the
    // name reads made by save().
    fakes.sender.sent.clear();
    // The controller answers each name read: 121 is named, 122 is free.
    int answered = 0;
    fakes.prompts.answers.push_back(false);
    // Looks through all reads on each tick and skips those already answered: after 121 is answered
    // the bound is 122, so 121 is passed over. This relies on the numbers being asked in rising
    // order.
    const auto answerReads = [&] {
        for (const QByteArray& read : figureFrames(0)) {
            const int n = std::uint8_t(read[8]);
            if (n < 121 + answered)
                continue;
            ++answered;
            fakes.dispatcher.dispatch(figureAnswer(FigureTable::Motion, n, figure_geometry::defaultPoints(),
                                                   n == 121 ? QStringLiteral("taken") : QString()));
        }
    };
    // save() waits for the name answers before it returns, so they have to come from a timer that
    // fires meanwhile. Dispatching them after the call would be too late.
    const Scheduler::TimerId poll = fakes.scheduler.startRepeating(10, answerReads);
    dialog->save();
    // The callback refers to locals of this test, so the timer is stopped before they go out of
    // scope.
    fakes.scheduler.stop(poll);

    const QList<QByteArray> reads = figureFrames(0);
    // One read at a time: 121 comes back named, so 122 is asked, and its empty name ends the
    // search.
    ASSERT_EQ(reads.size(), 2);
    EXPECT_EQ(std::uint8_t(reads[0][8]), 121);
    EXPECT_EQ(std::uint8_t(reads[1][8]), 122);
    EXPECT_EQ(std::uint8_t(reads[0][7]), 3) << "in the dialog's mode";
    EXPECT_EQ(fakes.prompts.questions.last(), QStringLiteral("图形数据将保存在动作图形122中，是否继续?"));
}

TEST_F(FigureDialogTest, WithoutAnAnswerToTheNameReadNothingIsSaved)
{
    // All known user numbers are taken, so 121 would have to be read, and here nothing answers.
    nameAll(FigureTable::Colour, 61, 120);
    auto dialog = open(FigureTable::Colour, 20);
    fakes.prompts.files.push_back(dir.filePath("silent.dat"));
    dialog->save();
    EXPECT_TRUE(fakes.prompts.questions.isEmpty());
    // One message is shown in place of the question. Its text is left open here.
    ASSERT_EQ(fakes.prompts.told.size(), 1);
    EXPECT_TRUE(figureFrames(1).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("silent.dat")));
}

}  // namespace
