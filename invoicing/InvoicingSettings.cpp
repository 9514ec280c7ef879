#include "invoicing/InvoicingSettings.h"
#include "data/GlobalHelpers.h"
#include "data/InstallSettings.h"
#include "platform/base/Atoi.h"

namespace mexor_invoicing {
const Setting kFaturaDoktorAnaKurumId = {"FATURA_DOKTOR_ANA_KURUM_ID", "2"};
const Setting kFaturaIcmalTahakkukMemuru = {"FATURA_ICMAL_TAHAKKUK_MEMURU", ""};
const Setting kEldenFaturaRutinHizmetler = {
    "ELDEN_FATURA_RUTIN_HIZMETLER",
    "32988,32990,32992,32993,32994,33065,32996,32999,33002,33011,33013,33014,33017,33021,33024,33025"};
const Setting kEldenFatura500KurumId = {"ELDEN_FATURA_500_KURUM_ID", "29352"};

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

std::vector<int> SettingIds(const Setting& setting) {
    CStringArray parts;
    SplitBySeparatorChar(SettingText(setting), ',', parts);
    std::vector<int> ids;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        CString part = parts[i];
        part.Trim();
        if (!IsDigits(part)) continue;
        const int id = SaturatingAtoi(part);
        if (id > 0) ids.push_back(id);
    }
    return ids;
}
}  // namespace mexor_invoicing
