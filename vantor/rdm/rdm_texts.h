#pragma once
#include <QString>

// The texts the RDM page and its configuration dialog show.
namespace rdm_texts {
inline QString prompt() { return QStringLiteral("提示"); }
inline QString enterRdmFirst() { return QStringLiteral("请先进入RDM状态。"); }
inline QString addressRange() { return QStringLiteral("起始地址范围为1 - 512!"); }
inline QString factoryResetQuestion() { return QStringLiteral("恢复出厂设置将恢复灯具所有设置为出厂模式，是否继续？"); }
inline QString advancedSettings() { return QStringLiteral("进入高级设置"); }
inline QString expand() { return QStringLiteral("高级设置>>"); }
inline QString shrink() { return QStringLiteral("高级设置<<"); }
inline QString edit() { return QStringLiteral("编辑"); }
inline QString write() { return QStringLiteral("写入"); }
// More fixtures answered than the list has rows (%1: how many).
inline QString moreThanTheList() { return QStringLiteral("控制器报告了%1台RDM设备，列表只显示前100台。"); }
inline QString needsConnection() { return QStringLiteral("未连接控制器，连接后可用。"); }
inline QString needsRdmState() { return QStringLiteral("控制器不在RDM状态，请先进入RDM管理。"); }
inline QString waitsForAnswer() { return QStringLiteral("正在读取灯具参数，读取后可用。"); }
}  // namespace rdm_texts
