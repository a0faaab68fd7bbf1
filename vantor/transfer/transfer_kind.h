#pragma once
#include <QString>

#include <optional>

// The numbered data kinds. The code doubles as the progress dialog's operation code.
enum class TransferKind : qint32 {
    ConfigLoad = 0,
    ConfigBackup = 1,
    SceneEffectBackup = 2,
    SceneEffectLoad = 3,
    SoundEffectBackup = 4,
    SoundEffectLoad = 5,
    RecordBackup = 6,
    RecordLoad = 7,
    RecordTimeZoneBackup = 8,
    RecordTimeZoneLoad = 9,
    LampGroupConfigLoad = 10,
    LampGroupConfigBackup = 11,
    LibraryLoad = 12,
    LibrarySlotLoad = 13,
    LibraryBackup = 14,
    LibraryBackupAlias = 15,
    SceneFigureLoad = 16,
    SceneFigureBackup = 17,
    SoundFigureLoad = 18,
    SoundFigureBackup = 19,
    ReadLibraryNames = 20,
    ReadLampGroups = 21,
    ReadLamps = 22,
    ReadChannelData = 23,
    ReadSceneModules = 24,
    ReadColourFigureNames = 25,
    ReadMotionFigureNames = 26,
    RdmInit = 28,
    UsbErase = 29,
    UsbRestore = 30,
    UsbBackup = 31,
    SerialConnect = 32,
    Idle = 33,
};

inline int operationCode(TransferKind kind) { return static_cast<int>(kind); }

enum class TransferDirection { Backup, Load };

// What the controller and the PC files need to know about one file kind.
struct FileKindInfo {
    TransferKind kind;
    TransferDirection direction;
    int fileNo;
    int lastIndex;               // indexes run 1..lastIndex
    const char* sectionName;     // package section; null for kind 13
    const char* folder;          // folder-mode subfolder; null when the kind always uses a package
    const char* nameFormat;      // folder-mode file name, %1 = index (may be absent), %2 = extension
    const char* extension;
    const char* perFileText;     // progress text per file; %1 = index or library name
    bool packageOnly;
};

// Null for kinds that do not move files (configuration, reads, USB, connection).
const FileKindInfo* fileKindInfo(TransferKind kind);

// File kinds that copy from the controller (backup) or to it (load).
bool isBackupKind(TransferKind kind);
bool isLoadKind(TransferKind kind);

// The kind that continues a job once the last index of `kind` is done, if any.
std::optional<TransferKind> chainedKind(TransferKind kind);

// Progress line for one file: the kind's text with the index (or, for kind 13, the library name).
QString perFileProgressText(TransferKind kind, int fileIndex, const QString& libraryName = {});

// The 30-byte section name field of a package: ASCII name, zero padded.
QByteArray sectionNameField(TransferKind kind);
