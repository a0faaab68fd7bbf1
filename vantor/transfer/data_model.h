#pragma once
#include "vantor/transfer/table_records.h"
#include "vantor/transfer/transfer_job.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <set>

struct LampRecord {
    qint32 number = -1;
    qint32 librarySlot = -1;
    qint32 groupNo = -1;
    bool enabled = false;
    QString name;
    QString modelName;
    qint32 dmxStart = -1;
    qint32 channels = 0;
    QString remark;
};

struct GroupRecord {
    qint32 number = 0;
    QString name;
    bool enabled = false;
    std::set<qint32> lamps;
};

// One lamp group's channel summary.
struct SceneModuleRecord {
    qint32 groupNo = 0;
    std::array<qint32, 8> values = {1, 2, 2, 3, 2, 1, 1, 1};
};

struct RdmDeviceRecord {
    std::array<quint8, 6> uid = {};
    QString model;
    QString name;
    qint32 startAddress = -1;
    qint32 footprint = -1;
};

// What the program knows of the controller's tables; owned by the main view for the whole run.
class CDataModel {
public:
    static constexpr int kLamps = 50;
    static constexpr int kGroups = 30;
    static constexpr int kChannelBlocks = 30;
    static constexpr int kChannelBlockBytes = 32;
    static constexpr int kFigureNames = 255;

    CDataModel();

    std::array<LampRecord, kLamps> lamps;       // lamp n at [n-1]
    std::array<GroupRecord, kGroups> groups;    // group n at [n-1]
    QByteArray channelData;                     // 30 blocks of 32 bytes
    QStringList libraryNames;                   // slot n at n-1
    TransferJob job;
    std::array<SceneModuleRecord, kGroups> sceneModules;
    std::map<int, QString> colourFigureNames;   // keys 1..255
    std::map<int, QString> motionFigureNames;   // keys 1..255
    std::map<int, RdmDeviceRecord> rdmDevices;  // keyed by discovery order from 1

    // Answers from the controller. Each returns false (and changes nothing) when the record
    // number it carries is outside the table.
    bool storeLamp(const LampAnswer& answer);
    bool storeGroup(const GroupAnswer& answer);
    // Returns true when this page completes the table (5 * page >= total).
    bool storeLibraryNamePage(const LibraryNamePage& page);
    bool storeChannelBlock(const ChannelDataAnswer& answer);
    bool storeSceneModule(const SceneModuleAnswer& answer);
    bool storeFigureNamePage(FigureTable table, const FigureNamePage& page);

    LampRecord* lamp(int number);
    GroupRecord* group(int number);
};
