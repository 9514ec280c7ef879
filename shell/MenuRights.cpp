/*
 * Works out which menu commands a user may run and cuts a menu down to them. AllowedCommands
 * merges the kept commands, the grants in the database and the role's built-in defaults into one
 * sorted list. PruneMenu then changes the menu in place: it deletes what the list lacks and tidies
 * up what that leaves behind. Deleted items are gone from the menu, so wider rights need a menu
 * loaded afresh.
 */
#include "MenuRights.h"
#include "data/AdoCtrl.h"
#include "data/SqlLiteral.h"
#include "platform/afx/DocView.h"
#include "platform/afx/Menu.h"
#include <algorithm>

const char* const kRoleNames[12] = {
    "DOKTOR",          "HASTAKABUL",  "ACİL",      "ZEZA ÇALIŞMALARI", "ŞEF",           "SAĞLIK MEMURU",
    "AİLE PLANLAMASI", "BEBEK DOSTU", "AŞI ODASI", "LABORATUAR",       "SORUMLU TABİP", "DÖNER SERMAYE",
};
const int32_t kKeptCommands[4] = {57665, 32781, 32838, 32829};

namespace {
const int32_t kZeza[] = {32804, 32811, 32806, 32805, 32812, 32813, 32816, 32808, 32809, 32818};
// Shared by roles 4 and 5, so a change here reaches both; it holds the ten ids of kZeza and nine
// more.
const int32_t kSef[] = {32804, 32811, 32806, 32805, 32812, 32813, 32816, 32808, 32809, 32807,
                        32818, 32800, 32801, 32783, 32784, 32785, 32791, 32778, 32790};

struct RoleRow {
    int role;  // its GRUP_ID
    std::vector<int32_t> commands;
};
// The rows stand in no order and are found by name. A role without a row, such as 6, brings no
// defaults.
const std::vector<RoleRow>& Roles() {
    static const std::vector<RoleRow> kRoles = {
        {1, {32771, 32779, 32783}},                                        // HASTAKABUL
        {2, {32796}},                                                      // ACİL
        {0, {32775, 32800, 32834, 32844}},                                 // DOKTOR
        {9, {32777, 32778}},                                               // LABORATUAR
        {3, std::vector<int32_t>(std::begin(kZeza), std::end(kZeza))},     // ZEZA ÇALIŞMALARI
        {4, std::vector<int32_t>(std::begin(kSef), std::end(kSef))},       // ŞEF
        {5, std::vector<int32_t>(std::begin(kSef), std::end(kSef))},       // SAĞLIK MEMURU
        {11, {32792, 32802, 32815, 32803, 32827, 32830}},                  // DÖNER SERMAYE
    };
    return kRoles;
}

// GetMenuItemID gives -1 for an item that opens a submenu.
bool IsPopup(CMenu* menu, int pos) { return menu->GetMenuItemID(pos) == (UINT)-1; }
bool IsSeparator(CMenu* menu, int pos) { return (menu->GetMenuState((UINT)pos, MF_BYPOSITION) & MF_SEPARATOR) != 0; }

void CollectIds(CMenu* menu, std::vector<UINT>& ids) {
    const int n = (int)menu->GetMenuItemCount();
    for (int pos = 0; pos < n; ++pos) {
        if (IsPopup(menu, pos)) {
            if (CMenu* sub = menu->GetSubMenu(pos)) CollectIds(sub, ids);
        } else if (!IsSeparator(menu, pos)) {
            ids.push_back(menu->GetMenuItemID(pos));
        }
    }
}

// One separator that starts or ends a popup or follows another; true when
// one was deleted (the walk then starts again from the top).
bool DeleteOneSeparator(CMenu* menu, bool isPopup) {
    const int n = (int)menu->GetMenuItemCount();
    for (int pos = 0; pos < n; ++pos) {
        if (IsPopup(menu, pos)) {
            CMenu* sub = menu->GetSubMenu(pos);
            if (sub && DeleteOneSeparator(sub, true)) return true;
            continue;
        }
        if (!isPopup || !IsSeparator(menu, pos)) continue;
        if (pos == 0 || pos == n - 1 || IsSeparator(menu, pos - 1)) {
            menu->DeleteMenu((UINT)pos, MF_BYPOSITION);
            // A deletion shifts the later positions and makes n stale, so the walk stops here.
            return true;
        }
    }
    return false;
}

bool DeleteOneEmptyPopup(CMenu* menu) {
    const int n = (int)menu->GetMenuItemCount();
    for (int pos = 0; pos < n; ++pos) {
        if (!IsPopup(menu, pos)) continue;
        CMenu* sub = menu->GetSubMenu(pos);
        if (!sub) continue;
        if (sub->GetMenuItemCount() == 0) {
            menu->DeleteMenu((UINT)pos, MF_BYPOSITION);
            return true;
        }
        // The inner popup goes first; a parent it leaves empty is found by the next call.
        if (DeleteOneEmptyPopup(sub)) return true;
    }
    return false;
}
}  // namespace

std::vector<int32_t> RoleDefaults(const CString& roleName) {
    for (const RoleRow& r : Roles())
        if (roleName == kRoleNames[r.role]) return r.commands;
    return {};
}

std::vector<int32_t> AllowedCommands(CAdoCtrl* query, const CString& roleName, int grupId, const CString& birimKod) {
    // 1.
    std::vector<int32_t> allowed(std::begin(kKeptCommands), std::end(kKeptCommands));
    CString sql;
    sql.Format("SELECT MENU_ID FROM GRUP_BIRIM_MENU (NOLOCK) WHERE GRUP_ID = %s AND BIRIM_KOD = %s",
               SqlInt(grupId).GetString(), SqlText(birimKod).GetString());
    query->SetSQL(sql);
    if (query->Refresh()) {
        for (long row = 0; row < query->RowCount(); ++row, query->MoveNext()) {
            // Declared inside the loop, so no row starts with the id of the row before.
            int id = 0;
            query->GetValue("MENU_ID", id);
            allowed.push_back(id);
        }
    }
    std::vector<int32_t> defaults = RoleDefaults(roleName);
    allowed.insert(allowed.end(), defaults.begin(), defaults.end());
    std::sort(allowed.begin(), allowed.end());
    allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
    return allowed;
}

void PruneMenu(CMenu* menu, std::vector<int32_t> allowed) {
    if (!menu) return;
    // binary_search below needs sorted ids; the by-value parameter keeps the caller's list
    // untouched.
    std::sort(allowed.begin(), allowed.end());
    // 2.
    std::vector<UINT> ids;
    // The ids are gathered before any deletion, because deleting while walking by position would
    // skip items.
    CollectIds(menu, ids);
    // 3.
    for (UINT id : ids)
        if (!std::binary_search(allowed.begin(), allowed.end(), (int32_t)id))
            while (menu->DeleteMenu(id, MF_BYCOMMAND)) {
            }
    // 4.
    while (DeleteOneSeparator(menu, false)) {
    }
    // 5.
    while (DeleteOneEmptyPopup(menu)) {
    }
}

void PruneMainMenu(CWnd* mainWnd, const std::vector<int32_t>& allowed) {
    auto* frame = dynamic_cast<CFrameWnd*>(mainWnd);
    if (!frame) return;
    PruneMenu(frame->GetMenu(), allowed);
    // Windows does not repaint a changed menu bar by itself.
    frame->DrawMenuBar();
}
