/*
 * Holds the program's copy of the controller's tables and announces each change by a signal. A
 * store function for a numbered record checks the number, changes the record and then emits, so a
 * directly connected slot already reads the new values. Membership is kept twice, as the lamp set
 * of a group and as the groupNo of a lamp; storeGroup and storeGroupWritten update both sides
 * through nameGroup. Figure names come with a second set of known numbers, which tells a name that
 * is empty from one not yet told.
 */
#include "vantor/model/data_model.h"

CDataModel::CDataModel(QObject* parent)
    : QObject(parent), channelData_(kChannelBlocks * kChannelBlockBytes, '\0')
{
    // Groups and scene modules carry their numbers from the start, while a lamp's number stays -1
    // until storeLamp fills it in.
    for (int n = 1; n <= kGroups; ++n) {
        groups_[size_t(n - 1)].number = n;
        sceneModules_[size_t(n - 1)].groupNo = n;
    }
    // Every key from 1 to 255 exists from here on, so readers of figureNames find an entry for
    // each figure before any page has arrived.
    for (int key = 1; key <= kFigureNames; ++key) {
        colourFigureNames_[key] = QString();
        motionFigureNames_[key] = QString();
    }
}

const LampRecord* CDataModel::lamp(int number) const
{
    // The pointer leads into a fixed array, so it stays valid as long as the model lives and shows
    // later changes.
    return number >= 1 && number <= kLamps ? &lamps_[size_t(number - 1)] : nullptr;
}

const GroupRecord* CDataModel::group(int number) const
{
    return number >= 1 && number <= kGroups ? &groups_[size_t(number - 1)] : nullptr;
}

const std::map<int, QString>& CDataModel::figureNames(FigureTable table) const
{
    return table == FigureTable::Motion ? motionFigureNames_ : colourFigureNames_;
}

bool CDataModel::storeLamp(const LampValues& lamp)
{
    // The parameter hides the method of the same name, hence this->. The lookup serves only as the
    // range check.
    if (!this->lamp(lamp.lampNo))
        return false;
    LampRecord& record = lamps_[size_t(lamp.lampNo - 1)];
    record.number = lamp.lampNo;
    record.name = lamp.name;
    record.dmxStart = lamp.dmxStart;
    record.channels = lamp.channels;
    record.enabled = lamp.enabled;
    record.librarySlot = lamp.librarySlot;
    emit lampChanged(lamp.lampNo);
    return true;
}

void CDataModel::nameGroup(int lampNo, int groupNo)
{
    // A group bitmap can name lamps up to 56 while this table ends at 50. The surplus numbers are
    // passed over here but stay in the group's set.
    if (!lamp(lampNo))
        return;
    LampRecord& record = lamps_[size_t(lampNo - 1)];
    // An unchanged group number emits nothing, so a repeated group answer does not set off
    // lampChanged for all its lamps.
    if (record.groupNo == groupNo)
        return;
    record.groupNo = groupNo;
    emit lampChanged(lampNo);
}

bool CDataModel::storeGroup(const GroupValues& group)
{
    if (!this->group(group.groupNo))
        return false;
    GroupRecord& record = groups_[size_t(group.groupNo - 1)];
    record.name = group.name;
    record.enabled = group.enabled;
    record.lamps = std::set<qint32>(group.lamps.begin(), group.lamps.end());
    // Slots of groupChanged run before the loop below, so when connected directly they see the new
    // lamp set but may still find the old groupNo in the lamps.
    emit groupChanged(group.groupNo);
    for (int lampNo : group.lamps)
        nameGroup(lampNo, group.groupNo);
    return true;
}

bool CDataModel::storeGroupWritten(const GroupValues& group)
{
    const GroupRecord* before = this->group(group.groupNo);
    if (!before)
        return false;
    // The lamps that leave must be collected before storeGroup overwrites the old set. With {1, 2,
    // 3} stored and {2, 3, 4} written, left is {1}; lamps 2, 3 and 4 then name the group and lamp
    // 1 goes to -1.
    std::set<int> left;
    for (int lampNo : before->lamps) {
        if (!group.lamps.count(lampNo))
            left.insert(lampNo);
    }
    storeGroup(group);
    for (int lampNo : left)
        nameGroup(lampNo, -1);
    return true;
}

void CDataModel::clearLamps()
{
    for (LampRecord& record : lamps_) {
        record.librarySlot = -1;
        record.groupNo = -1;
        record.dmxStart = -1;
        record.channels = 0;
        record.name.clear();
        record.remark.clear();
    }
    // One signal stands for the whole table; no lampChanged is sent for the single records.
    emit lampsCleared();
}

void CDataModel::clearGroups()
{
    for (GroupRecord& record : groups_) {
        record.name.clear();
        record.enabled = false;
        record.lamps.clear();
    }
    emit groupsCleared();
}

bool CDataModel::storeLibraryNamePage(const LibraryNamePage& page)
{
    // Page 1 starts the list afresh with one blank per entry, so it has to come before the others;
    // later pages only fill places in it.
    if (page.pageNo == 1) {
        libraryNames_.clear();
        for (int i = 0; i < page.total; ++i)
            libraryNames_.append(QString());
    }
    const int first = library_page::kEntriesPerPage * (page.pageNo - 1);
    for (size_t i = 0; i < page.names.size(); ++i) {
        const int at = first + int(i);
        // Entries beyond the announced total are dropped. With five per page and a total of 12,
        // page 3 starts at index 10 and can fill only 10 and 11.
        if (at >= 0 && at < libraryNames_.size())
            libraryNames_[at] = page.names[i];
    }
    emit libraryNamesChanged();
    // The result depends on the page number alone, not on whether the pages before it arrived.
    return library_page::kEntriesPerPage * page.pageNo >= page.total;
}

bool CDataModel::storeChannelBlock(const ChannelDataAnswer& answer)
{
    // The exact size matters because replace would otherwise change the length of the buffer and
    // shift the blocks behind it. Block 2 covers bytes 32 to 63.
    if (answer.blockNo < 1 || answer.blockNo > kChannelBlocks || answer.block.size() != kChannelBlockBytes)
        return false;
    channelData_.replace((answer.blockNo - 1) * kChannelBlockBytes, kChannelBlockBytes, answer.block);
    emit channelBlockChanged(answer.blockNo);
    return true;
}

bool CDataModel::storeSceneModule(const SceneModuleAnswer& answer)
{
    if (answer.recordNo < 1 || answer.recordNo > kGroups)
        return false;
    SceneModuleRecord& record = sceneModules_[size_t(answer.recordNo - 1)];
    for (size_t i = 0; i < record.values.size(); ++i)
        record.values[i] = answer.values[i];
    emit sceneModuleChanged(answer.recordNo);
    return true;
}

bool CDataModel::storeFigureNamePage(FigureTable table, const FigureNamePage& page)
{
    if (page.pageNo < 1 || page.pageNo > figure_name_page::kPages)
        return false;
    auto& names = table == FigureTable::Motion ? motionFigureNames_ : colourFigureNames_;
    auto& known = table == FigureTable::Motion ? motionFigureNamesKnown_ : colourFigureNamesKnown_;
    for (int i = 0; i < figure_name_page::kNamesPerPage; ++i) {
        const int number = figure_name_page::kNamesPerPage * (page.pageNo - 1) + i + 1;
        names[number] = page.names[size_t(i)];
        known.insert(number);
    }
    emit figureNamesChanged(table);
    return true;
}

bool CDataModel::storeFigureName(FigureTable table, int number, const QString& name)
{
    if (number < 1 || number > kFigureNames)
        return false;
    auto& names = table == FigureTable::Motion ? motionFigureNames_ : colourFigureNames_;
    auto& known = table == FigureTable::Motion ? motionFigureNamesKnown_ : colourFigureNamesKnown_;
    // The number is marked as known before the comparison: a told name that is empty equals the
    // initial blank, so it counts as known although no signal follows.
    known.insert(number);
    if (names[number] == name)
        return true;
    names[number] = name;
    emit figureNamesChanged(table);
    return true;
}

bool CDataModel::figureNameKnown(FigureTable table, int number) const
{
    const auto& known = table == FigureTable::Motion ? motionFigureNamesKnown_ : colourFigureNamesKnown_;
    return known.count(number) > 0;
}

void CDataModel::storeRdmDevices(const std::map<int, RdmDeviceRecord>& devices)
{
    // The new map replaces the old one whole, so devices missing from it disappear.
    rdmDevices_ = devices;
    emit rdmDevicesChanged();
}
