#include "vantor/patch/pending_writes.h"

bool PendingWrites::answerIsLatest(int record)
{
    const auto found = pending_.find(record);
    // Nothing outstanding: an answer to a write from before (or a controller that answers on its
    // own) is all there is to know.
    if (found == pending_.end())
        return true;
    if (--found->second > 0)
        return false;
    pending_.erase(found);
    return true;
}
