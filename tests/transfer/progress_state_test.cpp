/*
 * Pins down the state behind the progress display: texts looked up by operation code, the position
 * with its counter text, and the life of one run. The static lookups are checked without an
 * object; the other tests set a range, position or operation and read the derived texts back. The
 * run tests call begin() first and then report or cancel, counting signals to show that a run ends
 * once and that later reports are dropped.
 */
#include "vantor/transfer/progress_state.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(ProgressState, TextsOfEveryOperation)
{
    struct Row {
        int code;
        const char* caption;
        const char* first;
        const char* success;
        const char* failure;
    };
    const Row rows[] = {
        {0, "加载系统设置", "正在加载系统配置，请稍后...", "加载完成", "加载失败"},
        {1, "备份系统设置", "正在备份系统配置，请稍后...", "备份完成", "备份失败"},
        {9, "加载录制时间块数据", "正在加载录制时间块数据，请稍后...", "加载完成", "加载失败"},
        {13, "加载灯库数据", "正在加载灯库数据，请稍后...", "加载完成", "加载失败"},
        {15, "备份灯库数据", "正在备份灯库数据，请稍后...", "备份完成", "备份失败"},
        {16, "加载图形文件数据", "正在加载场景效果灯图形文件数据，请稍后...", "加载完成", "加载失败"},
        {19, "备份图形文件数据", "正在备份声控效果灯图形文件数据，请稍后...", "备份完成", "备份失败"},
        {21, "初始化灯具分组配置数据", "正在初始化灯具分组数据，请稍后...", "初始化成功", "初始化失败"},
        {22, "初始化灯具分组配置数据", "正在初始化灯具配置数据，请稍后...", "初始化成功", "初始化失败"},
        {25, "初始化12点颜色图形数据文件名", "正在初始化12点颜色图形数据文件名，请稍后...", "初始化成功", "初始化失败"},
        {28, "RDM数据初始化", "正在查询中，请稍后...", "加载完成", "加载失败"},
        {29, "擦除", "正在擦除数据，请稍后...", "擦除完成", "擦除失败"},
        {30, "还原数据到控制器", "正在还原数据到控制器，请稍后...", "还原数据到控制器完成", "还原数据到控制器失败"},
        {31, "备份控制器设备数据", "正在备份控制器设备数据，请稍后...", "备份控制器设备数据完成", "备份控制器设备数据失败"},
        {32, "串口连接", "正在连接%1，请稍后...", "串口连接成功", "串口连接失败"},
    };
    // The code is streamed into each failure message, since the same expectations run for every
    // row.
    for (const Row& row : rows) {
        EXPECT_EQ(ProgressState::captionFor(row.code), QString::fromUtf8(row.caption)) << row.code;
        EXPECT_EQ(ProgressState::firstLineFor(row.code), QString::fromUtf8(row.first)) << row.code;
        EXPECT_EQ(ProgressState::resultTextFor(row.code, true), QString::fromUtf8(row.success)) << row.code;
        EXPECT_EQ(ProgressState::resultTextFor(row.code, false), QString::fromUtf8(row.failure)) << row.code;
    }
    // A code without texts yields an empty string, so a caller can tell that there is nothing to
    // show.
    EXPECT_EQ(ProgressState::captionFor(27), QString());
}

TEST(ProgressState, SettingAnOperationShowsItsTextsWithTheCounterAtZero)
{
    ProgressState state;
    // Range and position are set before the operation to show which one survives: the position
    // returns to 0 while the range of 30 stays, giving "0/30".
    state.setRange(30);
    state.setPosition(12);
    state.setOperation(23);
    EXPECT_EQ(state.caption(), QString::fromUtf8("初始化灯具通道数据"));
    EXPECT_EQ(state.message(), QString::fromUtf8("正在初始化灯具通道数据，请稍后..."));
    EXPECT_EQ(state.position(), 0);
    EXPECT_EQ(state.counterText(), QStringLiteral("0/30"));
    // A code without texts changes nothing on the screen.
    state.setOperation(33);
    EXPECT_EQ(state.caption(), QString::fromUtf8("初始化灯具通道数据"));
    // The code itself is stored even though caption and message are kept from operation 23.
    EXPECT_EQ(state.operation(), 33);
}

TEST(ProgressState, PositionsAndCounter)
{
    ProgressState state;
    state.setRange(8);
    state.setPosition(3);
    EXPECT_EQ(state.counterText(), QStringLiteral("3/8"));
    // With false as second argument the position still moves, but the counter text is emptied.
    state.setPosition(5, false);
    EXPECT_EQ(state.position(), 5);
    EXPECT_EQ(state.counterText(), QString());
    // Negative positions are commands: -2 goes to the start and hides the counter, while -1 jumps
    // to the end of the range, here 8.
    state.setPosition(-2);
    EXPECT_EQ(state.position(), 0);
    EXPECT_EQ(state.counterText(), QString());
    state.setPosition(-1);
    EXPECT_EQ(state.position(), 8);
    state.setRange(0);
    // With a range of 0 there is nothing to count, so the position is 0 and no "0/0" appears.
    state.setPosition(-5);
    EXPECT_EQ(state.position(), 0);
    EXPECT_EQ(state.counterText(), QString());
    state.setRange(9);
    state.setDivideByThree(true);
    // Both numbers are divided for display: 6 of 9 becomes 2 of 3.
    state.setPosition(6);
    EXPECT_EQ(state.counterText(), QStringLiteral("2/3"));
}

TEST(ProgressState, SerialConnectionShowsThePort)
{
    ProgressState state;
    state.setSerialConnect(QStringLiteral("/dev/ttyUSB0"), 6);
    EXPECT_EQ(state.operation(), 32);
    EXPECT_EQ(state.caption(), QString::fromUtf8("串口连接"));
    // The port replaces the %1 in the first line of operation 32.
    EXPECT_EQ(state.message(), QString::fromUtf8("正在连接/dev/ttyUSB0，请稍后..."));
    // The second argument is the range, and the counter starts at 1 here, not at 0 as after
    // setOperation().
    EXPECT_EQ(state.counterText(), QStringLiteral("1/6"));
    state.begin();
    state.reportResult(false);
    EXPECT_FALSE(state.isRunning());
}

// "串口连接失败" keeps its text; the cause and the next step follow on their own lines.
TEST(ProgressState, FailureTextIsFollowedByItsDetail)
{
    ProgressState state;
    QStringList shown;
    QObject::connect(&state, &ProgressState::resultReady, [&](const QString& text) { shown << text; });
    state.setSerialConnect(QStringLiteral("ttyUSB0"), 8);
    state.begin();
    state.reportFailure(QStringLiteral("已尝试的串口（波特率）：ttyUSB0（9600）。"));
    // Comparing with a one-entry list also proves that text and detail arrive in a single signal.
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("串口连接失败\n已尝试的串口（波特率）：ttyUSB0（9600）。")});
}

TEST(ProgressState, ResultTextFollowsTheFileFormatFlagAndComesOnce)
{
    ProgressState state;
    QSignalSpy results(&state, &ProgressState::resultReady);
    state.setOperation(3);
    state.begin();
    state.setFileFormatError();
    // The format flag outranks the success passed here, so the damaged-file text is sent.
    state.reportResult(true);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0][0].toString(), QString::fromUtf8("文件格式不正确，文件可能已经损坏，或者文件不存在。"));
    // True although cancel() was never called, so this flag alone does not prove that the user
    // cancelled.
    EXPECT_TRUE(state.isCancelled());
    state.reportResult(true);
    EXPECT_EQ(results.size(), 1) << "a result after the dialog closed is dropped";

    // begin() clears both flags, which lets one object serve run after run.
    state.begin();
    EXPECT_FALSE(state.fileFormatError());
    EXPECT_FALSE(state.isCancelled());
    state.reportResult(true);
    EXPECT_EQ(results[1][0].toString(), QString::fromUtf8("加载完成"));
}

TEST(ProgressState, CancelEndsTheRunWithoutResult)
{
    ProgressState state;
    QSignalSpy results(&state, &ProgressState::resultReady);
    QSignalSpy cancels(&state, &ProgressState::cancelled);
    state.setOperation(2);
    state.begin();
    state.cancel();
    EXPECT_TRUE(state.isCancelled());
    EXPECT_FALSE(state.isRunning());
    // The late report must not emit a result: cancelling has already ended the run with its own
    // signal.
    state.reportResult(true);
    EXPECT_EQ(results.size(), 0);
    EXPECT_EQ(cancels.size(), 1);
}

}  // namespace

TEST(ProgressState, APartIsNamedAfterTheOperationsFirstLine)
{
    ProgressState state;
    state.setOperation(0);
    state.setPart(2, 5);
    EXPECT_EQ(state.message(), QString::fromUtf8("正在加载系统配置，请稍后...（第2/5部分）"));
    // Setting an operation rebuilds the message, so the earlier part suffix is gone and the next
    // one is not appended to it.
    state.setOperation(1);
    state.setPart(4, 4);
    EXPECT_EQ(state.message(), QString::fromUtf8("正在备份系统配置，请稍后...（第4/4部分）"));
}
