#pragma once

// Where the receive dispatcher hands a recognised frame or packet. Pages register a handler
// for their routes as they are built; a route with no handler is skipped.
enum class ReceiveRoute {
    // Data packets and short reports.
    ConfigurationPacket,      // AA FF 55 AA, 527 bytes
    FileDataPacket,           // AA F2 F1 AA, 527 bytes
    EffectTimeLinePacket,     // AA F8 F9 AA, 527 bytes, byte 6 = 0x61, byte 8 = 0x0E
    EffectDataPacket,         // AA F6 F7 AA, 526 bytes, byte 6 = 0x61
    AirConditionerStatus,     // CA .., 9 bytes
    SceneKeyReport,           // FC .., 6 bytes

    // FD frames in normal mode.
    ConnectionReply,          // C9
    SceneLightRecord,         // 31, 32 (95)
    SceneFunctionSettings,    // 64/01 (20)
    CentralControlSettings,   // 64/02 (20)
    ControllerOwnRate,        // 64/03 with 0x48 or 0x96 (20)
    RateAcknowledged,         // 64/03 with 0xA5, 0xA7..0xAB (20)
    EffectChannelTestResult,  // 64/06 (64)
    FormatFinished,           // 64/08
    CopyFinished,             // 64/64
    RestartNotice,            // 64/0B, both modes
    DmxChannelTestResult,     // 64/F6 (64)
    LampEntryRead,            // 60/01 byte 5 = 0 (32)
    LampEntryWritten,         // 60/01 byte 5 = 1 (32)
    AllLampsDeleted,          // 60/01 byte 5 = FF
    LampGroupRead,            // 60/02 byte 5 = 0 (40)
    LampGroupWritten,         // 60/02 byte 5 = 1 (40)
    AllLampGroupsDeleted,     // 60/02 byte 5 = FF
    LibrarySlotNames,         // 60/03 byte 5 = 0 or 1 (180)
    LibrarySaved,             // 60/03 byte 5 = F1
    ChannelData,              // 60/04 (46)
    RefreshRequested,         // 60/05
    RdmModeSwitch,            // 60/11 (20), both modes
    SoundSceneProgram,        // 62/0B (70)
    SoundSliceList,          // 62/0D (64)
    SoundOrder,               // 62/0C (64)
    SoundSliceFlags,          // 62/0E (95)
    SoundControlSettings,     // 62/10 (32)
    AmbientLightStep,         // 35, 36 (95)
    CentralControlCodeItem,    // D3 (64)
    CentralControlLearnedCode,    // D4 (20)
    AirConditionerSettings,   // 63/02 (20)
    ConfigPacketAcknowledged,    // 80 (10)
    ConfigPartHeader,    // 82 (10)
    FileTransferReply,        // 6F/02, 03, 04 (12)
    DmxRecording,             // 61/00 byte 5 = 0x9D (20)
    EffectTabRecord,          // 61/01, 03, 21, 22, 31, 32, 33, 41, 42, 51, 52 (32)
    EffectWideTabRecord,          // 61/0A, 0B, 80, 81 (64)
    EffectGroupBlocks,        // 61/0D (112)
    EffectBlockEnableBitmaps,         // 61/11 (95)
    DmxRecordingSegments,         // 61/91 (80)
    DmxSegmentEnableMask,         // 61/A6 (20)
    EffectDataReply,          // 61/A1 (20)
    DmxRecordingDialog,       // 61/A4, A5 (20)
    EffectTabList,          // 61/A7, A8 (20)
    CustomPoints,             // 61/A9 (30)
    FogMachineSteps,          // 65/04 (30)
    FogMachinePage,           // 65/01 (40)
    DeviceInformation,        // DB (90)

    // FD frames in RDM mode.
    RdmDeviceData,            // CD/FE with 0x41 (60) or 0x21 (60)
    RdmReply,                 // CC/00,01,05,08,0B,0C with 0x21 (50)
    RdmPage,                  // CC/03 with 0x31

    Count
};
