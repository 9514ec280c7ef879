#pragma once
// Whether the logged-in user may use a menu command: the rights the login
// decided (the group's grants in the unit, the role's defaults, the commands
// every user keeps), kept in the session so that every deliverable checks a
// command the same way. Before a login nothing is allowed.
#include "data/SessionContext.h"

BOOL MayUseCommand(const CSessionContext& session, UINT nID);
// The login's decision: every command (the administrator), or those of the set.
void SetCommandRights(CSessionContext& session, BOOL all, std::vector<int32_t> allowed);
