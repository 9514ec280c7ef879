#include "invoicing/InvoicingSettings.h"
#include "data/InstallSettings.h"
#include "platform/base/Atoi.h"

namespace mexor_invoicing {
const Setting kFaturaDoktorAnaKurumId = {"FATURA_DOKTOR_ANA_KURUM_ID", "2"};
const Setting kFaturaIcmalTahakkukMemuru = {"FATURA_ICMAL_TAHAKKUK_MEMURU", ""};

CString SettingText(const Setting& setting) {
    CString value;
    if (!CInstallSettings::Find(setting.name, value)) return CString(setting.defaultValue);
    return value;
}

int SettingInt(const Setting& setting) {
    CString text = SettingText(setting);
    text.Trim();
    return SaturatingAtoi(text);
}
}  // namespace mexor_invoicing
