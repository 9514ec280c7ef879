#include "InstallSettings.h"
#include "GlobalHelpers.h"
#include "platform/system/System.h"
#include <climits>
#include <cstdlib>

namespace {
const char kSection[] = "Installation";

// A KURUM_ID (or another id) as written in a setting; 0 for anything else.
int InstitutionId(CString text) {
    text.Trim();
    if (!IsDigits(text) || text.GetLength() > 10) return 0;
    long long id = atoll(text);
    return id <= INT_MAX ? (int)id : 0;
}
}

const char CInstallSettings::kAdminUserName[] = "AdminUserName";
const char CInstallSettings::kDirectorateName[] = "DirectorateName";
const char CInstallSettings::kPasswordResetValue[] = "PasswordResetValue";
const char CInstallSettings::kShortcutSgk[] = "InstitutionShortcutSGK";
const char CInstallSettings::kShortcutDiger[] = "InstitutionShortcutDiger";
const char CInstallSettings::kShortcutDisKurum[] = "InstitutionShortcutDisKurum";
const char CInstallSettings::kShortcutSuriye[] = "InstitutionShortcutSuriye";
const char CInstallSettings::kShortcutEmekliMemur[] = "InstitutionShortcutEmekliMemur";
const char CInstallSettings::kRelationInstitutions[] = "RelationInstitutions";
const char CInstallSettings::kDefaultProvince[] = "DefaultProvince";
const char CInstallSettings::kDefaultDistrict[] = "DefaultDistrict";
const char CInstallSettings::kEmergencyStations[] = "EmergencyStations";
const char CInstallSettings::kCarrierScreeningDoctor[] = "CarrierScreeningDoctorId";
const char CInstallSettings::kWaitingRoomFooter[] = "WaitingRoomFooter";
const char CInstallSettings::kLabReportTitle[] = "LabReportTitle";

CString CInstallSettings::File() {
    CString root = mexor_paths::Root();
    return root.IsEmpty() ? CString() : root + "/installation.ini";
}

CString CInstallSettings::Get(LPCTSTR entry) {
    CString file = File();
    if (file.IsEmpty()) return CString();
    return mexor_profile::GetString(file, kSection, entry, "");
}

BOOL CInstallSettings::Find(LPCTSTR entry, CString& value) {
    CString file = File();
    if (file.IsEmpty()) return FALSE;
    // A default no setting is written as (a control character) tells an
    // entry that is not there from one that is empty.
    static const char kAbsent[] = "\x01";
    CString text = mexor_profile::GetString(file, kSection, entry, kAbsent);
    if (text == kAbsent) return FALSE;
    value = text;
    return TRUE;
}

BOOL CInstallSettings::Set(LPCTSTR entry, LPCTSTR value) {
    CString file = File();
    return !file.IsEmpty() && mexor_profile::WriteString(file, kSection, entry, value);
}

BOOL CInstallSettings::IsAdminUser(const CString& userName) {
    CString admin = Get(kAdminUserName);
    return !admin.IsEmpty() && userName == admin;
}

int CInstallSettings::InstitutionShortcut(LPCTSTR entry) {
    return InstitutionId(Get(entry));
}

BOOL CInstallSettings::IsRelationInstitution(int kurumId) {
    if (kurumId <= 0) return FALSE;
    CStringArray ids;
    SplitBySeparatorChar(Get(kRelationInstitutions), ',', ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (InstitutionId(ids[i]) == kurumId) return TRUE;
    return FALSE;
}

void CInstallSettings::EmergencyStations(CStringArray& names) {
    names.RemoveAll();
    CString all = Get(kEmergencyStations);
    all.Trim();
    if (all.IsEmpty()) return;
    CStringArray parts;
    SplitBySeparatorChar(all, '|', parts);
    // every part keeps its place, so the numbers stored with files stay right
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        CString name = parts[i];
        name.Trim();
        names.Add(name);
    }
}

int CInstallSettings::CarrierScreeningDoctorId() { return InstitutionId(Get(kCarrierScreeningDoctor)); }
