#pragma once
// The pruning of the main window's menu to the rights of the user's group in
// the user's unit, run by the login for every user but the administrator.
#include "platform/base/AfxBase.h"

class CWnd;

// The main window's menu is pruned to the commands the role and the group's
// grants in the unit allow. The menu holds only the framework's own command
// until the screens' commands come, and those bring the rules that keep or
// take them; nothing is taken before.
void PruneMainMenu(CWnd* mainWnd, const CString& roleName, int grupId, const CString& birimKod);
