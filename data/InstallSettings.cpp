#include "InstallSettings.h"
#include "platform/system/System.h"

namespace {
const char kSection[] = "Installation";
}

const char CInstallSettings::kAdminUserName[] = "AdminUserName";
const char CInstallSettings::kDirectorateName[] = "DirectorateName";
const char CInstallSettings::kPasswordResetValue[] = "PasswordResetValue";
const char CInstallSettings::kDefaultProvince[] = "DefaultProvince";
const char CInstallSettings::kDefaultDistrict[] = "DefaultDistrict";

CString CInstallSettings::File() {
    CString root = mexor_paths::Root();
    return root.IsEmpty() ? CString() : root + "/installation.ini";
}

CString CInstallSettings::Get(LPCTSTR entry) {
    CString file = File();
    if (file.IsEmpty()) return CString();
    return mexor_profile::GetString(file, kSection, entry, "");
}

BOOL CInstallSettings::Set(LPCTSTR entry, LPCTSTR value) {
    CString file = File();
    return !file.IsEmpty() && mexor_profile::WriteString(file, kSection, entry, value);
}

BOOL CInstallSettings::IsAdminUser(const CString& userName) {
    CString admin = Get(kAdminUserName);
    return !admin.IsEmpty() && userName == admin;
}
