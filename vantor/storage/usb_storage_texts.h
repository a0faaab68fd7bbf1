/*
 * Holds the user-visible strings of USB storage and turns an open result into a message. The
 * constants are inline, so the source files that include them share one object for each.
 * openMessage() adds the access checklist to the failures that missing permission can cause.
 */
#pragma once
#include "vantor/storage/usb_storage_device.h"

#include <QString>

// What the storage service says to the user.
namespace usb_texts {

inline const QString kCaption = QStringLiteral("提示");
inline const QString kOpenDeviceFirst = QStringLiteral("请先打开设备。");
inline const QString kOpenDataFileFirst = QStringLiteral("请先打开数据文件");
inline const QString kLoadFileFailed = QStringLiteral("加载文件失败。");
// These three promise that the controller's data is unchanged, so they fit only failures found
// before the erase begins.
inline const QString kImageEmpty = QStringLiteral("数据文件为空，控制器数据未改动。");
inline const QString kImageUnreadable = QStringLiteral("读取数据文件失败，控制器数据未改动。");
inline const QString kImageTooLarge = QStringLiteral("数据文件大于控制器的存储容量，控制器数据未改动。");
inline const QString kDeviceBusy = QStringLiteral("设备正忙，请稍后再试。");

inline const QString kErasing = QStringLiteral("正在擦除数据，请稍后...");
inline const QString kEraseDone = QStringLiteral("擦除完成");
inline const QString kRestoring = QStringLiteral("正在还原数据到控制器，请稍后...");
inline const QString kRestoreFailed = QStringLiteral("还原数据到控制器失败.");
inline const QString kRestoreExiting = QStringLiteral("还原数据到控制器完成，正在退出");
inline const QString kRestoreDone = QStringLiteral("还原数据到控制器完成");
// Kept apart from kRestoreFailed because the data has already arrived; only the exit step failed.
inline const QString kRestoreExitFailed = QStringLiteral("还原数据到控制器完成，退出失败");
inline const QString kBackingUp = QStringLiteral("正在备份控制器设备数据，请稍后...");
inline const QString kBackupExiting = QStringLiteral("备份控制器设备数据完成，正在退出");
inline const QString kBackupDone = QStringLiteral("备份控制器设备数据完成");
inline const QString kBackupExitFailed = QStringLiteral("备份控制器设备数据完成，退出失败");

inline const QString kCloseDone = QStringLiteral("关闭设备成功!");
inline const QString kCloseFailed = QStringLiteral("关闭设备失败!");
inline const QString kNoneOpen = QStringLiteral("无打开的设备!");

// On Linux a device the user may not open looks absent or refuses its configuration; the
// installer needs the rule that grants the seat's user access, word for word.
inline QString usbAccessHint()
{
    // The IDs stand both in step 1 and in the rule, so a change has to touch both places.
    // Replugging matters because reloaded rules act on new device events, not on a device already
    // present.
    return QStringLiteral(
        "请检查：\n"
        "1. 控制器已上电，USB线已插好（设备：控制器USB存储，厂商ID 6666，产品ID 7777）；\n"
        "2. 当前用户有权访问该USB设备。如没有权限，请以管理员身份创建文件 "
        "/etc/udev/rules.d/70-vantor-controller.rules，内容为一行：\n"
        "SUBSYSTEM==\"usb\", ATTR{idVendor}==\"6666\", ATTR{idProduct}==\"7777\", TAG+=\"uaccess\"\n"
        "然后执行 sudo udevadm control --reload-rules，拔下并重新插上USB线，再打开设备。");
}

inline QString openMessage(UsbStorageDevice::OpenResult result)
{
    switch (result) {
    case UsbStorageDevice::OpenResult::Opened:
        return QStringLiteral("打开设备成功!\n");
    case UsbStorageDevice::OpenResult::NotFound:
        return QStringLiteral("没有找到指定设备!\n") + usbAccessHint();
    case UsbStorageDevice::OpenResult::ConfigurationFailed:
        return QStringLiteral("设置配置1失败!\n") + usbAccessHint();
    // No hint here: the device was found and its configuration accepted before the interface was
    // claimed.
    case UsbStorageDevice::OpenResult::InterfaceFailed:
        return QStringLiteral("请求端口1失败!\n");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

}  // namespace usb_texts
