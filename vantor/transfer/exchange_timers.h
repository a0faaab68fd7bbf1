#pragma once

// Every retry timer of the controller exchanges, in one place. The numbers are the exchanges'
// own: a late tick names the step it belonged to in the log and in tests.
enum class ExchangeTimer : int {
    ConfigBackupRate = 4,
    ConfigBackupPartHeader = 5,
    ConfigBackupPacket = 6,
    ConfigLoadRate = 7,
    ConfigLoadPacket = 8,
    ReadGroup = 30,
    ReadLamp = 31,
    ReadChannelData = 40,
    ReadLibraryNames = 45,
    ReadSceneModule = 46,
    ReadColourFigureNames = 47,
    ReadMotionFigureNames = 48,
    FileBackupRate = 50,
    FileBackupHeader = 51,
    FileBackupPacket = 52,
    FileLoadRate = 53,
    FileLoadPacket = 54,
    FileLoadAnnouncement = 55,
};
