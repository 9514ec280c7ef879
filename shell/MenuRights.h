#pragma once
// The rights of the user's group in the user's unit: the login decides them
// once, keeps them in the session (data/CommandRights.h) and prunes the main
// window's menu to them, for every user but the administrator.
#include "platform/base/AfxBase.h"
#include <cstdint>
#include <vector>

class CWnd;
class CMenu;
class CAdoCtrl;

// The built-in roles, by GRUP_ID 0 to 11: the login's role name and the rights
// view's first rows. Groups an operator defines take ids from 21 up; 12 to 20
// are no group.
extern const char* const kRoleNames[12];
const int kFirstDefinedGroup = 21;

// The commands every user keeps: "Çıkış", "Şifre Değiştirme", "Mesajlarım",
// "Port Tipi Ayarlanması".
extern const int32_t kKeptCommands[4];

// The commands a role name (exact text) brings whatever the grants hold.
std::vector<int32_t> RoleDefaults(const CString& roleName);

// The allowed set: the group's GRUP_BIRIM_MENU grants in the unit, the kept
// commands and the role's defaults. Grants that cannot be read count as none.
std::vector<int32_t> AllowedCommands(CAdoCtrl* query, const CString& roleName, int grupId, const CString& birimKod);

// Deletes every command item of the menu whose id is not allowed, then the
// separators left at a popup's ends or doubled, then the popups left empty.
void PruneMenu(CMenu* menu, std::vector<int32_t> allowed);
// The main window's menu pruned so and drawn again.
void PruneMainMenu(CWnd* mainWnd, const std::vector<int32_t>& allowed);
