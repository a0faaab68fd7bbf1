#pragma once
#include <QString>

// What a transfer's start call gives back.
enum class TransferStart {
    Started,
    FileNotOpened,      // the PC file could not be created or opened; ends without a message
    FolderNotCreated,   // "创建文件夹%s失败。" with `folder`
    UnsafeName,         // a library name that would leave the library folder
    InvalidRequest,     // kind, index or selection outside the tables
};

struct TransferStartOutcome {
    TransferStart result;
    QString folder;
    bool started() const { return result == TransferStart::Started; }
};

// Makes `folder` when it is missing.
TransferStartOutcome ensureFolder(const QString& folder);
