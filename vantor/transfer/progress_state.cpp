/*
 * Maps operation codes to the dialog's texts and keeps the progress state that changed()
 * announces. A run opens with begin(), moves through the message, range and position setters, and
 * ends in finishWith() or cancel(). Both endings lower the running flag before they emit, so a
 * later result or cancel is dropped until the next begin().
 */
#include "vantor/transfer/progress_state.h"

#include "vantor/transfer/transfer_kind.h"

#include <array>

const char* const ProgressState::kFileFormatText = "文件格式不正确，文件可能已经损坏，或者文件不存在。";
const char* const ProgressState::kCancelQuestion = "中断数据传输将会导致数据的缺失，是否继续？";

namespace {

struct OperationTexts {
    int code;
    const char* caption;
    const char* firstLine;
    const char* success;
    const char* failure;
};

constexpr const char* kLoaded = "加载完成";
constexpr const char* kLoadFailed = "加载失败";
constexpr const char* kBackedUp = "备份完成";
constexpr const char* kBackupFailed = "备份失败";
constexpr const char* kInitialised = "初始化成功";
constexpr const char* kInitFailed = "初始化失败";

// Code 27 has no row, so from there on a row's place and its code differ: code 28 sits at index
// 27. Rows must be found by their code field, and the array size grows with each added row.
const std::array<OperationTexts, 32> kOperations = {{
    {0, "加载系统设置", "正在加载系统配置，请稍后...", kLoaded, kLoadFailed},
    {1, "备份系统设置", "正在备份系统配置，请稍后...", kBackedUp, kBackupFailed},
    {2, "备份场景效果灯数据", "正在备份场景效果灯数据，请稍后...", kBackedUp, kBackupFailed},
    {3, "加载场景效果灯数据", "正在加载场景效果灯数据，请稍后...", kLoaded, kLoadFailed},
    {4, "备份声控效果灯数据", "正在备份声控效果灯数据，请稍后...", kBackedUp, kBackupFailed},
    {5, "加载声控效果灯数据", "正在加载声控效果灯数据，请稍后...", kLoaded, kLoadFailed},
    {6, "备份录放数据", "正在备份录放数据，请稍后...", kBackedUp, kBackupFailed},
    {7, "加载录放数据", "正在加载录放数据，请稍后...", kLoaded, kLoadFailed},
    {8, "备份录制时间块数据", "正在备份录制时间块数据，请稍后...", kBackedUp, kBackupFailed},
    {9, "加载录制时间块数据", "正在加载录制时间块数据，请稍后...", kLoaded, kLoadFailed},
    {10, "加载灯具分组配置", "正在加载灯具分组配置，请稍后...", kLoaded, kLoadFailed},
    {11, "备份灯具分组配置", "正在备份灯具分组配置，请稍后...", kBackedUp, kBackupFailed},
    {12, "加载灯库数据", "正在加载灯库数据，请稍后...", kLoaded, kLoadFailed},
    {13, "加载灯库数据", "正在加载灯库数据，请稍后...", kLoaded, kLoadFailed},
    {14, "备份灯库数据", "正在备份灯库数据，请稍后...", kBackedUp, kBackupFailed},
    {15, "备份灯库数据", "正在备份灯库数据，请稍后...", kBackedUp, kBackupFailed},
    {16, "加载图形文件数据", "正在加载场景效果灯图形文件数据，请稍后...", kLoaded, kLoadFailed},
    {17, "备份图形文件数据", "正在备份场景效果灯图形文件数据，请稍后...", kBackedUp, kBackupFailed},
    {18, "加载图形文件数据", "正在加载声控效果灯图形文件数据，请稍后...", kLoaded, kLoadFailed},
    {19, "备份图形文件数据", "正在备份声控效果灯图形文件数据，请稍后...", kBackedUp, kBackupFailed},
    {20, "初始化灯库文件名编号对应表", "正在初始化灯库文件名编号对应表，请稍后...", kInitialised, kInitFailed},
    {21, "初始化灯具分组配置数据", "正在初始化灯具分组数据，请稍后...", kInitialised, kInitFailed},
    {22, "初始化灯具分组配置数据", "正在初始化灯具配置数据，请稍后...", kInitialised, kInitFailed},
    {23, "初始化灯具通道数据", "正在初始化灯具通道数据，请稍后...", kInitialised, kInitFailed},
    {24, "初始化场景模块配置表", "正在初始化场景模块配置表，请稍后...", kInitialised, kInitFailed},
    {25, "初始化12点颜色图形数据文件名", "正在初始化12点颜色图形数据文件名，请稍后...", kInitialised, kInitFailed},
    {26, "初始化12点动作图形数据文件名", "正在初始化12点动作图形数据文件名，请稍后...", kInitialised, kInitFailed},
    {28, "RDM数据初始化", "正在查询中，请稍后...", kLoaded, kLoadFailed},
    {29, "擦除", "正在擦除数据，请稍后...", "擦除完成", "擦除失败"},
    {30, "还原数据到控制器", "正在还原数据到控制器，请稍后...", "还原数据到控制器完成", "还原数据到控制器失败"},
    {31, "备份控制器设备数据", "正在备份控制器设备数据，请稍后...", "备份控制器设备数据完成", "备份控制器设备数据失败"},
    {32, "串口连接", "正在连接%1，请稍后...", "串口连接成功", "串口连接失败"},
}};

// Null means a code without a row, such as 27 or the initial 33; callers test for it before
// reading a text.
const OperationTexts* textsOf(int code)
{
    for (const OperationTexts& texts : kOperations) {
        if (texts.code == code)
            return &texts;
    }
    return nullptr;
}

}  // namespace

QString ProgressState::captionFor(int operation)
{
    const OperationTexts* texts = textsOf(operation);
    return texts ? QString::fromUtf8(texts->caption) : QString();
}

QString ProgressState::firstLineFor(int operation)
{
    const OperationTexts* texts = textsOf(operation);
    // For the serial connection the text still holds its %1 placeholder, which setSerialConnect()
    // fills with the port name.
    return texts ? QString::fromUtf8(texts->firstLine) : QString();
}

QString ProgressState::resultTextFor(int operation, bool success)
{
    const OperationTexts* texts = textsOf(operation);
    if (!texts)
        return {};
    return QString::fromUtf8(success ? texts->success : texts->failure);
}

QString ProgressState::unfinishedTextFor(int operation)
{
    // Tests run from load to backup to the controller reads, and a code that fits none gets the
    // general sentence.
    const auto kind = TransferKind(operation);
    if (kind == TransferKind::ConfigLoad || isLoadKind(kind))
        return QStringLiteral("数据传输没有完成，控制器中可能只有部分配置。请检查连接，重新连接后再加载一次。");
    if (kind == TransferKind::ConfigBackup || isBackupKind(kind))
        return QStringLiteral("备份没有完成，原有的文件没有改动。请重新连接后再备份一次。");
    // This is a numeric range, so a kind whose code falls between the two ends gets this text as
    // well.
    if (operation >= operationCode(TransferKind::ReadLibraryNames)
        && operation <= operationCode(TransferKind::ReadMotionFigureNames))
        return QStringLiteral("读取控制器数据没有完成，页面上的数据可能不完整。请重新连接。");
    return QStringLiteral("操作没有完成。");
}

void ProgressState::setOperation(int operation)
{
    // The code is stored even when the next test returns, so operation() can change while caption,
    // message and bar stay as they were and no signal goes out. The serial connection returns
    // there because its line needs a port name; begin() thus keeps what setSerialConnect() put up.
    operation_ = operation;
    if (!textsOf(operation) || operation == kSerialConnect)
        return;
    caption_ = captionFor(operation);
    message_ = firstLineFor(operation);
    position_ = 0;
    counter_ = QStringLiteral("%1/%2").arg(0).arg(range_);
    emit changed();
}

void ProgressState::setSerialConnect(const QString& portName, int ticks)
{
    operation_ = kSerialConnect;
    caption_ = captionFor(kSerialConnect);
    message_ = firstLineFor(kSerialConnect).arg(portName);
    // The range goes in before setPosition(), which builds the counter from it and emits the
    // single changed() for all these fields.
    range_ = ticks;
    setPosition(1);
}

void ProgressState::setMessage(const QString& text)
{
    message_ = text;
    emit changed();
}

void ProgressState::setPart(int part, int partCount)
{
    // Built from the operation's first line and not from the current message, so the part suffix
    // does not pile up from call to call.
    setMessage(firstLineFor(operation_) + QStringLiteral("（第%1/%2部分）").arg(part).arg(partCount));
}

void ProgressState::setRange(int range)
{
    if (range == range_)
        return;
    // The counter text keeps its old total until the next setPosition().
    range_ = range;
    emit changed();
}

void ProgressState::setPosition(int n, bool showCounter)
{
    if (n >= 0) {
        position_ = n;
        // Only the counter is divided, the bar keeps raw steps: n = 7 with range 30 shows 2/10
        // while position_ is 7.
        const int shown = divideByThree_ ? n / 3 : n;
        const int total = divideByThree_ ? range_ / 3 : range_;
        counter_ = showCounter ? QStringLiteral("%1/%2").arg(shown).arg(total) : QString();
    } else {
        // -2 empties the bar; another negative such as -1 fills it to the range.
        position_ = n == -2 ? 0 : range_;
        counter_.clear();
    }
    emit changed();
}

void ProgressState::begin()
{
    running_ = true;
    cancelled_ = false;
    fileFormat_ = false;
    // Runs after the flags are reset, because it emits changed() and listeners should read the new
    // run's state.
    setOperation(operation_);
}

void ProgressState::reportResult(bool success)
{
    finishWith(success, QString());
}

void ProgressState::reportFailure(const QString& detail)
{
    finishWith(false, detail);
}

void ProgressState::finishWith(bool success, const QString& detail)
{
    if (!running_)
        return;
    // The file-format text takes precedence over the operation's own result text, whatever
    // `success` says.
    QString text = fileFormat_ ? QString::fromUtf8(kFileFormatText) : resultTextFor(operation_, success);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    running_ = false;
    // A finished run counts as cancelled too, so isCancelled() is also true after a success and
    // stays so until begin().
    cancelled_ = true;
    emit resultReady(text);
}

void ProgressState::cancel()
{
    if (!running_)
        return;
    running_ = false;
    cancelled_ = true;
    emit cancelled();
}
