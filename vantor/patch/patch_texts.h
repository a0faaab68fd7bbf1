#pragma once
#include "vantor/page/page_texts.h"

#include <QString>

// The texts the library setting page and its child pages show.
namespace patch_texts {
inline QString nameTooLong() { return QStringLiteral("灯具名称不能超过16个英文字符或者8个汉字。"); }
// A lamp or group name with characters outside GBK would reach the controller altered.
inline QString nameNotGbk() { return QStringLiteral("名称 <%1> 含有无法保存到控制器的字符，请重新输入。"); }
inline QString wrongModel() { return QStringLiteral("请输入正确的灯具型号。"); }
inline QString enterDigits() { return QStringLiteral("请输入数字。"); }
// Digits that leave the field's range (%1: the highest value).
inline QString dmxStartRange() { return QStringLiteral("DMX起始地址请输入0到%1之间的数字。"); }
inline QString channelsRange() { return QStringLiteral("占用通道数请输入0到%1之间的数字。"); }
inline QString chooseLamp() { return QStringLiteral("请选中某个灯具."); }
inline QString chooseGroup() { return QStringLiteral("请选中某个组别."); }
inline QString tooManyLibraries() { return QStringLiteral("添加的灯库文件过多，选用的灯库文件最多为20个，请重新选择。"); }
inline QString askLoad() { return QStringLiteral("是否加载灯库 <%1> ?"); }
inline QString askReload() { return QStringLiteral("是否重新加载灯库 <%1> ?"); }
inline QString askReplace() { return QStringLiteral("将灯库 <%1> 替换为灯库 <%2>, 是否继续？"); }
inline QString folderNotCreated() { return QStringLiteral("创建文件夹%1失败。"); }
inline QString fileUnreadable() { return QStringLiteral("文件格式不正确，文件可能已经损坏，或者文件不存在。"); }
inline QString savingLibraries() { return QStringLiteral("正在进行设备导入初始化，请稍后..."); }
// A file name that cannot be a slot name: it would not fit its 32-byte entry, or not be GBK.
inline QString libraryNameTooLong() { return QStringLiteral("灯库文件名 <%1> 超过32个字节（16个汉字），请将文件改名后再加载。"); }
inline QString libraryNameNotAFileName() { return QStringLiteral("灯库文件名 <%1> 不能用作文件名，请将文件改名后再加载。"); }
inline QString libraryNameNotGbk() { return QStringLiteral("灯库文件名 <%1> 含有无法保存到控制器的字符，请将文件改名后再加载。"); }
inline QString prompt() { return QStringLiteral("提示"); }
// Destructive questions: what goes, that it cannot be undone; "否" is the default.
inline QString deleteAllLampsQuestion() { return QStringLiteral("将删除控制器中全部灯具的配置，删除后不能恢复。是否继续？"); }
inline QString deleteAllGroupsQuestion() { return QStringLiteral("将删除控制器中全部灯具分组，删除后不能恢复。是否继续？"); }
inline QString deleteAllLibrariesQuestion() { return QStringLiteral("将删除控制器中全部灯库，删除后不能恢复。是否继续？"); }
// Where a lamp's channel count came from, or why it is not known (%1: file / model name).
inline QString channelsFromFile() { return QStringLiteral("通道数取自灯库文件：%1"); }
inline QString channelsUnknown() { return QStringLiteral("本机没有型号 <%1> 的灯库文件，通道数未知，请按灯具说明书填写。"); }
// A lamp's footprint on the DMX line (%1-%2: its addresses).
inline QString footprintOf() { return QStringLiteral("地址 %1-%2 "); }
inline QString overlapsLamp() { return QStringLiteral("与 ID%1 <%2> 重叠"); }
inline QString pastLastAddress() { return QStringLiteral("超出DMX地址512"); }
inline QString askSendConflict() { return QStringLiteral("灯具 ID%1 的%2。是否仍然发送？"); }
inline QString lampWithoutModel() { return QStringLiteral("已启用的灯具没有选择灯库中的型号。"); }
inline QString dmxMapTitle() { return QStringLiteral("DMX地址分布（红色：地址重叠）"); }
// What each "刷新" refreshes.
inline QString refreshSlotsTip() { return QStringLiteral("刷新：从控制器重新读取已选灯库（20个灯库槽位）"); }
inline QString refreshFilesTip() { return QStringLiteral("刷新：重新列出本机灯库文件夹中的灯库文件"); }
inline QString refreshAllTip() { return QStringLiteral("刷新：从控制器重新读取全部配置（灯库、灯具、分组等）"); }
inline QString libraryFolderLabel() { return QStringLiteral("灯库文件夹："); }
inline QString openFolder() { return QStringLiteral("打开文件夹"); }
inline QString openFolderTip() { return QStringLiteral("在文件管理器中打开灯库文件夹，放入灯库文件后按右侧“刷新”"); }
inline QString folderNotOpened() { return QStringLiteral("无法打开文件夹%1。"); }
inline QString needsConnection() { return page_texts::needsConnection(); }
inline QString rdmModeOn() { return QStringLiteral("控制器处于RDM模式，退出RDM管理后可用。"); }
}  // namespace patch_texts
