#include "data/CommandRights.h"
#include <algorithm>

BOOL MayUseCommand(const CSessionContext& session, UINT nID) {
    if (session.AllCommands) return TRUE;
    return std::binary_search(session.AllowedCommands.begin(), session.AllowedCommands.end(), (int32_t)nID) ? TRUE
                                                                                                             : FALSE;
}

void SetCommandRights(CSessionContext& session, BOOL all, std::vector<int32_t> allowed) {
    std::sort(allowed.begin(), allowed.end());
    allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
    session.AllCommands = all ? 1 : 0;
    session.AllowedCommands = std::move(allowed);
}
