/*
 * Keeps the controller's tables in memory and writes each decoded answer into its place. Records
 * are numbered from 1 and stored from index 0, while the figure names are keyed by their number.
 * The constructor sizes the fixed tables, so storing an answer overwrites a record and does not
 * add one; only the library list gets its size from an answer, with page 1.
 */
#include "vantor/transfer/data_model.h"

CDataModel::CDataModel() : channelData(kChannelBlocks * kChannelBlockBytes, '\0')
{
    for (int n = 1; n <= kGroups; ++n) {
        groups[size_t(n - 1)].number = n;
        sceneModules[size_t(n - 1)].groupNo = n;
    }
    for (int key = 1; key <= kFigureNames; ++key) {
        colourFigureNames[key] = QString();
        motionFigureNames[key] = QString();
    }
}

LampRecord* CDataModel::lamp(int number)
{
    // The bounds check that storeLamp and storeGroup rely on: lamp 50 is at index 49, while 0 and
    // 51 give null.
    return number >= 1 && number <= kLamps ? &lamps[size_t(number - 1)] : nullptr;
}

GroupRecord* CDataModel::group(int number)
{
    return number >= 1 && number <= kGroups ? &groups[size_t(number - 1)] : nullptr;
}

bool CDataModel::storeLamp(const LampAnswer& answer)
{
    LampRecord* record = lamp(answer.lampNo);
    if (!record)
        return false;
    // The group number, model name and remark are left alone; the lamp's answer does not set them,
    // and storeGroup fills in the group.
    record->number = answer.lampNo;
    record->name = answer.name;
    record->dmxStart = answer.dmxStart;
    record->channels = answer.channels;
    record->enabled = answer.enabled;
    record->librarySlot = answer.librarySlot;
    return true;
}

bool CDataModel::storeGroup(const GroupAnswer& answer)
{
    GroupRecord* record = group(answer.groupNo);
    if (!record)
        return false;
    record->name = answer.name;
    record->enabled = answer.enabled;
    record->lamps.clear();
    for (int lampNo : answer.lamps) {
        record->lamps.insert(lampNo);
        // A number outside the lamp table has no record to mark and stays only in the group's set.
        if (LampRecord* member = lamp(lampNo))
            member->groupNo = answer.groupNo;
    }
    return true;
}

bool CDataModel::storeLibraryNamePage(const LibraryNamePage& page)
{
    if (page.pageNo == 1) {
        libraryNames.clear();
        for (int i = 0; i < page.total; ++i)
            libraryNames.append(QString());
    }
    // Page 3 starts at index 10 with 5 entries a page.
    const int first = library_page::kEntriesPerPage * (page.pageNo - 1);
    for (size_t i = 0; i < page.names.size(); ++i) {
        const int at = first + int(i);
        // Entries past the total are dropped: with 12 names, page 3 fills indexes 10 and 11 only.
        if (at >= 0 && at < libraryNames.size())
            libraryNames[at] = page.names[i];
    }
    return library_page::kEntriesPerPage * page.pageNo >= page.total;
}

bool CDataModel::storeChannelBlock(const ChannelDataAnswer& answer)
{
    if (answer.blockNo < 1 || answer.blockNo > kChannelBlocks || answer.block.size() != kChannelBlockBytes)
        return false;
    // Old and new length are equal, as checked above, so the other blocks keep their offsets;
    // block 2 takes bytes 32 to 63.
    channelData.replace((answer.blockNo - 1) * kChannelBlockBytes, kChannelBlockBytes, answer.block);
    return true;
}

bool CDataModel::storeSceneModule(const SceneModuleAnswer& answer)
{
    if (answer.recordNo < 1 || answer.recordNo > kGroups)
        return false;
    SceneModuleRecord& record = sceneModules[size_t(answer.recordNo - 1)];
    for (size_t i = 0; i < record.values.size(); ++i)
        record.values[i] = answer.values[i];
    return true;
}

bool CDataModel::storeFigureNamePage(FigureTable table, const FigureNamePage& page)
{
    if (page.pageNo < 1 || page.pageNo > figure_name_page::kPages)
        return false;
    // The page does not carry its table, so the caller names it.
    auto& names = table == FigureTable::Motion ? motionFigureNames : colourFigureNames;
    for (int i = 0; i < figure_name_page::kNamesPerPage; ++i)
        names[figure_name_page::kNamesPerPage * (page.pageNo - 1) + i + 1] = page.names[size_t(i)];
    return true;
}
