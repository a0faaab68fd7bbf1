#pragma once
#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>

// Diagnostic log in numbered files "DebugInfo0000.txt", "DebugInfo0001.txt", ... in the folder
// "DebugInfo" below the program's folder. Entries may come from any thread. A folder or file
// that cannot be written loses the entry silently: logging never bothers the user.
class TextLog {
public:
    static constexpr qint64 kSizeLimit = 0x100000;
    static constexpr int kMessageBufferSize = 2048;
    static constexpr int kEntryLimit = 4095;

    TextLog();
    ~TextLog();
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;

    // The one log of the process (the dispatcher writes here).
    static TextLog& instance();

    void setTimeStamps(bool on) { timeStamps_ = on; }
    // Picks the file to continue in below `programFolder`; the file opens at the first write.
    void open(const QString& programFolder);
    // printf-style message; an empty one writes nothing.
    void write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The message bytes as they are (cut at the message limit).
    void writeMessage(const QByteArray& message);
    void close();

    QString folder() const;
    QString currentPath() const;
    int fileNumber() const;

    // How one entry looks in the file; exposed so its format can be checked on its own.
    static QByteArray formatEntry(const QByteArray& message, const QByteArray& timeStamp);
    static QByteArray currentTimeStamp();
    static QString fileName(const QString& folder, int number);

private:
    QString pathFor(int number) const;
    // Numbers probed, largest first, to find a bound for the scan of existing files.
    static int scanBound(const QString& folder);

    mutable QMutex lock_;
    QString folder_;
    QString path_;
    int fileNumber_ = 0;
    QFile file_;
    bool timeStamps_ = false;
};
