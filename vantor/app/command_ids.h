#pragma once

// Command identifiers of the ribbon; pages and the link refer to commands by these numbers.
namespace command_id {

inline constexpr int kLightScene = 32771;            // ID_BUTTON_LIGHT
inline constexpr int kEffectLightProgram = 32778;    // ID_BUTTON_EFFECT_LIGHT_PROGRAM
inline constexpr int kSoundControl = 32779;          // ID_BUTTON_SOUND_CONTROL
inline constexpr int kAirConditionerProgram = 32780; // ID_BUTTON_AIRCONDITIONER_PROGRAM
inline constexpr int kCentralControlProgram = 32781; // ID_BUTTON_CENTRAL_CONTROL_PROGRAM
inline constexpr int kGlobalSetting = 32782;         // ID_BUTTON_GLOBAL_SETTING
inline constexpr int kLightLibrarySetting = 32795;   // ID_BUTTON_LIGHT_LIBRARY_SETTING
inline constexpr int kBackupRestore = 32797;         // ID_BUTTON_BACKUP_RESTORE

inline constexpr int kIpAddressCombo = 32788;        // ID_COMBO2
inline constexpr int kPortCombo = 32799;             // ID_COMBO_COM
inline constexpr int kConnect = 32800;               // ID_BUTTON_COM_CONNECT
inline constexpr int kDeviceModel = 32801;           // IDC_EDIT_DEVICE_MODEL
inline constexpr int kDisconnect = 32802;            // IDC_BUTTON_CLOSE_COM
inline constexpr int kSimulationMode = 32798;        // ID_BUTTON9
inline constexpr int kNetworkSetting = 32853;        // ID_BUTTON_NET_SETTING
inline constexpr int kRestartDevices = 32760;        // ID_BUTTON_RESTART_DEVICES
inline constexpr int kVenueRollout = 32900;          // the venue roll-out window
inline constexpr int kUnnamedButton1 = 32790;
inline constexpr int kUnnamedButton2 = 32791;

inline constexpr int kAbout = 32785;                 // ID_BUTTON_ABOUT

}  // namespace command_id
