#pragma once
#include "vantor/transfer/transfer_kind.h"

#include <QString>

struct PageContext;

// "备份" and "加载" of one program (a scene effect mode, a sound-control program): asked first,
// the file chosen, the transfer run behind the progress dialog.
namespace single_program_transfer {

struct Files {
    TransferKind backupKind;
    TransferKind loadKind;
    QString filter;     // "文件 (*.scn)|*.scn"
    QString extension;  // ".scn"
};

void backup(PageContext& context, const Files& files, int program);
// True when the load ran: what the page shows of the program must be read again.
bool load(PageContext& context, const Files& files, int program);

}  // namespace single_program_transfer
