#pragma once
#include "vantor/model/group_codec.h"
#include "vantor/model/lamp_codec.h"
#include "vantor/model/library_page_codec.h"
#include "vantor/model/table_records.h"

#include <QByteArray>
#include <QObject>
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

// What the program knows of the controller's tables, for the whole run. Read-only to everyone
// but ModelFeed, its one writer; each change is told by a signal, so a page shows what is here
// whenever it was built.
class CDataModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kLamps = 50;
    static constexpr int kGroups = 30;
    static constexpr int kChannelBlocks = 30;
    static constexpr int kChannelBlockBytes = 32;
    static constexpr int kFigureNames = 255;

    explicit CDataModel(QObject* parent = nullptr);

    // nullptr outside 1..50 / 1..30.
    const LampRecord* lamp(int number) const;
    const GroupRecord* group(int number) const;
    const std::array<LampRecord, kLamps>& lamps() const { return lamps_; }        // lamp n at [n-1]
    const std::array<GroupRecord, kGroups>& groups() const { return groups_; }    // group n at [n-1]
    const QByteArray& channelData() const { return channelData_; }               // 30 blocks of 32 bytes
    const QStringList& libraryNames() const { return libraryNames_; }            // slot n at n-1
    const std::array<SceneModuleRecord, kGroups>& sceneModules() const { return sceneModules_; }
    const std::map<int, QString>& figureNames(FigureTable table) const;          // keys 1..255
    const std::map<int, RdmDeviceRecord>& rdmDevices() const { return rdmDevices_; }  // discovery order from 1
    // Whether the controller has told the name of figure `number` (a name page, a figure answer)
    // or the program wrote it; the connect-time pages cover only the first numbers.
    bool figureNameKnown(FigureTable table, int number) const;

signals:
    void lampChanged(int lampNo);
    void lampsCleared();
    void groupChanged(int groupNo);
    void groupsCleared();
    void libraryNamesChanged();
    void channelBlockChanged(int blockNo);
    void sceneModuleChanged(int recordNo);
    void figureNamesChanged(FigureTable table);
    void rdmDevicesChanged();

private:
    friend class ModelFeed;

    // Each returns false (and changes nothing) when the record number is outside the table.
    bool storeLamp(const LampValues& lamp);
    // The controller's answer: every lamp of the set now names this group.
    bool storeGroup(const GroupValues& group);
    // A write the program sent: lamps taken out of the set no longer name a group.
    bool storeGroupWritten(const GroupValues& group);
    void clearLamps();
    void clearGroups();
    // Returns true when this page completes the table (5 * page >= total).
    bool storeLibraryNamePage(const LibraryNamePage& page);
    bool storeChannelBlock(const ChannelDataAnswer& answer);
    bool storeSceneModule(const SceneModuleAnswer& answer);
    bool storeFigureNamePage(FigureTable table, const FigureNamePage& page);
    bool storeFigureName(FigureTable table, int number, const QString& name);
    void storeRdmDevices(const std::map<int, RdmDeviceRecord>& devices);

    void nameGroup(int lampNo, int groupNo);

    std::array<LampRecord, kLamps> lamps_;
    std::array<GroupRecord, kGroups> groups_;
    QByteArray channelData_;
    QStringList libraryNames_;
    std::array<SceneModuleRecord, kGroups> sceneModules_;
    std::map<int, QString> colourFigureNames_;
    std::map<int, QString> motionFigureNames_;
    std::set<int> colourFigureNamesKnown_;
    std::set<int> motionFigureNamesKnown_;
    std::map<int, RdmDeviceRecord> rdmDevices_;
};
