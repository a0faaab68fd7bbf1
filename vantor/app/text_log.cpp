/*
 * Appends entries to numbered files and moves to the next number when a file outgrows the limit.
 * open only picks the folder and number; write formats its text and passes it to writeMessage,
 * which opens the file when needed. The mutex covers the path, number and file together, so
 * entries from different threads do not mix.
 */
#include "vantor/app/text_log.h"

#include <QDateTime>
#include <QDir>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutexLocker>

#include <cstdarg>
#include <cstdio>

namespace {
constexpr char kPrefix[] = "DebugInfo";
constexpr int kProbes[] = {1999, 999, 499, 249, 124, 62, 31, 15, 7, 3, 1};
}  // namespace

TextLog::TextLog() = default;

TextLog::~TextLog()
{
    close();
}

TextLog& TextLog::instance()
{
    static TextLog log;
    return log;
}

QString TextLog::fileName(const QString& folder, int number)
{
    return folder + QString::asprintf("%s%04d.txt", kPrefix, number);
}

QString TextLog::pathFor(int number) const
{
    return fileName(folder_, number);
}

// Each probe is at most twice the next smaller one plus one, so the first hit limits the search.
// With files 0 to 5, probe 7 misses and 3 hits, and the bound is 7.
int TextLog::scanBound(const QString& folder)
{
    for (int probe : kProbes) {
        if (QFileInfo::exists(fileName(folder, probe)))
            return 2 * probe + 1;
    }
    return 0;
}

void TextLog::open(const QString& programFolder)
{
    QMutexLocker locker(&lock_);
    folder_ = QDir::cleanPath(programFolder + QLatin1Char('/') + QLatin1String(kPrefix)) + QLatin1Char('/');
    QDir().mkpath(folder_);

    const int bound = scanBound(folder_);
    int number = 0;
    for (int candidate = 0; candidate <= bound; ++candidate) {
        // The highest number found wins, so gaps left by deleted files do not stop the search.
        if (QFileInfo::exists(fileName(folder_, candidate)))
            number = candidate + 1;
    }
    // Keep writing into the last file while it has room.
    if (number > 0) {
        const QFileInfo previous(fileName(folder_, number - 1));
        // With files 0 to 5 the number is 6 here; it drops to 5 if file 5 is below the limit.
        if (!previous.exists() || previous.size() < kSizeLimit)
            number -= 1;
    }
    fileNumber_ = number;
    path_ = pathFor(number);
}

QByteArray TextLog::currentTimeStamp()
{
    const QByteArray local = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd, HH:mm:ss")).toLatin1();
    // Milliseconds since the machine started, wrapping like a 32-bit tick count.
    const auto ticks = static_cast<unsigned>(QDeadlineTimer::current().deadline());
    return QByteArray("[") + local + ", " + QByteArray::number(ticks) + "]";
}

// Line breaks at the start of a message stay ahead of the time stamp, so they still work as blank
// lines. The entry's own break comes before its text, not after it.
QByteArray TextLog::formatEntry(const QByteArray& message, const QByteArray& timeStamp)
{
    qsizetype lead = 0;
    while (lead < message.size() && (message[lead] == '\r' || message[lead] == '\n'))
        ++lead;
    QByteArray entry = message.left(lead);
    entry += "\r\n";
    if (!timeStamp.isEmpty()) {
        entry += timeStamp;
        entry += ' ';
    }
    entry += message.mid(lead);
    if (entry.size() > kEntryLimit)
        entry.truncate(kEntryLimit);
    return entry;
}

void TextLog::write(const char* format, ...)
{
    char buffer[kMessageBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length <= 0)
        return;
    // vsnprintf returns the length the full text would need, so a 3000-byte message must be cut to
    // the 2047 bytes really stored.
    writeMessage(QByteArray(buffer, std::min<int>(length, kMessageBufferSize - 1)));
}

void TextLog::writeMessage(const QByteArray& message)
{
    const QByteArray cut = message.left(kMessageBufferSize - 1);
    if (cut.isEmpty())
        return;
    const QByteArray entry = formatEntry(cut, timeStamps_ ? currentTimeStamp() : QByteArray());

    QMutexLocker locker(&lock_);
    // Before open there is no folder: writing into the working folder would scatter logs.
    if (path_.isEmpty())
        return;
    if (!file_.isOpen()) {
        file_.setFileName(path_);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    file_.write(entry);
    file_.flush();
    // Checked after writing, so a file may exceed the limit by part of one entry. The next message
    // opens the new path.
    if (file_.size() > kSizeLimit) {
        ++fileNumber_;
        path_ = pathFor(fileNumber_);
        file_.close();
    }
}

// The path is kept, so a later message reopens the same file and appends to it.
void TextLog::close()
{
    QMutexLocker locker(&lock_);
    if (file_.isOpen())
        file_.close();
}

QString TextLog::folder() const
{
    QMutexLocker locker(&lock_);
    return folder_;
}

QString TextLog::currentPath() const
{
    QMutexLocker locker(&lock_);
    return path_;
}

int TextLog::fileNumber() const
{
    QMutexLocker locker(&lock_);
    return fileNumber_;
}
