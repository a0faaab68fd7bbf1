/*
 * Backs up or loads a single program in a fixed order: confirm, choose a file, start the transfer,
 * then show the progress dialog. Cancelling either prompt ends the operation before the transfer
 * engine is touched.
 */
#include "vantor/page/single_program_transfer.h"

#include "vantor/page/page_context.h"
#include "vantor/page/user_prompts.h"
#include "vantor/transfer/transfer_engine.h"
#include "vantor/transfer/transfer_paths.h"

namespace single_program_transfer {

void backup(PageContext& context, const Files& files, int program)
{
    if (!context.prompts.ask(QStringLiteral("备份数据将覆盖原有文件，是否继续？")))
        return;
    const QString path =
        context.prompts.chooseSaveFile(files.filter, transfer_paths::singleFileDefaultName(files.backupKind, program));
    if (path.isEmpty())
        return;
    // The progress dialog is modal until an operation reports, so it is opened only for a transfer
    // that really started.
    if (context.transfer.StartSingleBackup(files.backupKind, program, path).started())
        context.prompts.runProgress();
}

bool load(PageContext& context, const Files& files, int program)
{
    if (!context.prompts.ask(QStringLiteral("下载配置将覆盖原有配置，是否确定下载？")))
        return false;
    const QString path = context.prompts.chooseOpenFile(files.filter, files.extension);
    if (path.isEmpty())
        return false;
    if (!context.transfer.StartSingleLoad(files.loadKind, program, path).started())
        return false;
    context.prompts.runProgress();
    // Reached once the progress dialog has closed. runProgress() returns no outcome, so true does
    // not mean that the load succeeded.
    return true;
}

}  // namespace single_program_transfer
