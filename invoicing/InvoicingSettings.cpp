/*
 * Holds the invoicing settings as pairs of name and default text, and the functions that turn a
 * setting into text, a number, a list of ids or contract filters. Each reader goes through
 * SettingText, so the installed value or the default is looked up anew at every call. They differ
 * in how they treat bad text: SettingNumber reports it, while SettingIds and ContractFilters drop
 * the bad entry and keep the rest.
 */
#include "invoicing/InvoicingSettings.h"
#include "data/GlobalHelpers.h"
#include "data/InstallSettings.h"
#include "platform/base/Atoi.h"
#include <climits>
#include <cstdlib>

namespace mexor_invoicing {
const Setting kFaturaDoktorAnaKurumId = {"FATURA_DOKTOR_ANA_KURUM_ID", "2"};
const Setting kFaturaIcmalTahakkukMemuru = {"FATURA_ICMAL_TAHAKKUK_MEMURU", ""};
const Setting kBalyaMaxForm = {"BALYA_MAX_FORM", "1000000"};
const Setting kBalyaSozlesmeId = {"BALYA_SOZLESME_ID", "-1"};
const Setting kBalyaEslemeAnaKurumId = {"BALYA_ESLEME_ANA_KURUM_ID", "3"};
const Setting kBalyaEslemeKurumId = {"BALYA_ESLEME_KURUM_ID", "29737"};
const Setting kBalyaTasimaDoktorId = {"BALYA_TASIMA_DOKTOR_ID", "274000"};
// Kept as text because the leading zero belongs to the code; read as a number it would become 42.
const Setting kBalyaTasimaBirimKod = {"BALYA_TASIMA_BIRIM_KOD", "042"};
// Rows are parted by semicolons, each with five fields: name, main institution, contract ids,
// institution and dental mark. "SGK EMEKLİ SANDIĞI|11||29352|H" means main institution 11, no
// contract ids, institution 29352 and dental -1.
const Setting kBalyaSozlesmeFiltresi = {
    "BALYA_SOZLESME_FILTRESI",
    "BAĞKUR ÇALIŞAN|1|1||;"
    "BAĞKUR EMEKLİ|1|2||;"
    "SSK BÖLGE MÜDÜRLÜĞÜ ÇALIŞAN ŞAHSIN KENDİSİ|2|16||H;"
    "SSK BÖLGE MÜDÜRLÜĞÜ ÇALIŞAN AİLE BİREYLERİ|2|19||H;"
    "SSK BÖLGE MÜDÜRLÜĞÜ EMEKLİ|2|21,17||H;"
    "SSK BÖLGE MÜDÜRLÜĞÜ DİŞ|2|||E;"
    "SGK BAŞKANLIĞI DİŞ|11|||E;"
    "SGK BAŞKANLIĞI EMEKLİ|11|21,17,3,0||H;"
    "SGK BAŞKANLIĞI ÇALIŞAN|11|1,16,19||H;"
    "SGK BAĞKUR ÇALIŞAN|11|1||H;"
    "SGK BAĞKUR EMEKLİ|11|3||H;"
    "SGK SSK ÇALIŞAN|11|16,19||H;"
    "SGK SSK EMEKLİ|11|21,17||H;"
    "SGK EMEKLİ SANDIĞI|11||29352|H;"
    "SGK DİŞ|11|||E;"
    "SGK (SSK)|11|||;"
    "SGK (EMEKLİ SANDIĞI)|4|||;"
    "SGK (BAĞKUR)|1|||"};
const Setting kDoktorBalyaHaricHizmetId = {"DOKTOR_BALYA_HARIC_HIZMET_ID", "32851"};
const Setting kFaturaIlId = {"FATURA_IL_ID", "72"};
const Setting kFaturaOnyaziBankaSatiri = {"FATURA_ONYAZI_BANKA_SATIRI", ""};
const Setting kFaturaOnyaziImza = {"FATURA_ONYAZI_IMZA", ""};

namespace {
// A whole number in an int's range, an optional minus sign and digits.
BOOL ReadWhole(CString text, int& value) {
    text.Trim();
    const bool negative = text.Left(1) == "-";
    const CString digits = negative ? text.Mid(1) : text;
    // Ten digits at most keeps atoll far from overflow; the range test below then refuses
    // 2147483648 but lets -2147483648 through.
    if (digits.IsEmpty() || digits.GetLength() > 10 || !IsDigits(digits)) return FALSE;
    const long long v = negative ? -atoll(digits) : atoll(digits);
    if (v < INT_MIN || v > INT_MAX) return FALSE;
    value = (int)v;
    return TRUE;
}

BOOL ReadFilterRow(const CString& row, ContractFilter& out) {
    CStringArray fields;
    SplitBySeparatorChar(row, '|', fields);
    // Empty fields must survive the split and count: "SGK (SSK)|11|||" has five, four of them
    // after a bar.
    if (fields.GetSize() != 5) return FALSE;
    out.name = fields[0];
    out.name.Trim();
    if (out.name.IsEmpty() || !ReadWhole(fields[1], out.mainInstitution)) return FALSE;
    CString contracts = fields[2];
    contracts.Trim();
    if (!contracts.IsEmpty()) {
        CStringArray ids;
        SplitBySeparatorChar(contracts, ',', ids);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            int id = 0;
            // One bad id refuses the whole row. By then out is partly filled, so a caller must
            // discard it on FALSE, as ContractFilters does.
            if (!ReadWhole(ids[i], id)) return FALSE;
            out.contracts.push_back(id);
        }
    }
    CString institution = fields[3];
    institution.Trim();
    if (!institution.IsEmpty() && (!ReadWhole(institution, out.institution) || out.institution == 0)) return FALSE;
    CString dental = fields[4];
    dental.Trim();
    // "E" gives 1 and "H" gives -1; an empty mark leaves the member as it was, and other text
    // refuses the row.
    if (dental == "E") out.dental = 1;
    else if (dental == "H") out.dental = -1;
    else if (!dental.IsEmpty()) return FALSE;
    return TRUE;
}
}  // namespace
const Setting kEldenFaturaRutinHizmetler = {
    "ELDEN_FATURA_RUTIN_HIZMETLER",
    "32988,32990,32992,32993,32994,33065,32996,32999,33002,33011,33013,33014,33017,33021,33024,33025"};
const Setting kEldenFatura500KurumId = {"ELDEN_FATURA_500_KURUM_ID", "29352"};

// The default counts only when Find returns false; a value it does find is returned without a
// check.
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

// Unlike SettingInt, this tells the caller when the text is no whole number, and value then stays
// untouched.
BOOL SettingNumber(const Setting& setting, int& value) { return ReadWhole(SettingText(setting), value); }

std::vector<ContractFilter> ContractFilters() {
    std::vector<ContractFilter> rows;
    CStringArray texts;
    SplitBySeparatorChar(SettingText(kBalyaSozlesmeFiltresi), ';', texts);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        ContractFilter row;
        if (ReadFilterRow(texts[i], row)) rows.push_back(row);
    }
    return rows;
}

// The comparison is exact apart from outer spaces, and the first of several rows with the same
// name wins. Without a match the result is a default filter, whose empty name no accepted row can
// have.
ContractFilter FindContractFilter(const CString& name) {
    CString wanted = name;
    wanted.Trim();
    for (const ContractFilter& row : ContractFilters())
        if (row.name == wanted) return row;
    return ContractFilter();
}

// Order and duplicates are kept; zero, negative and non-numeric parts are skipped. "32988,
// x,0,32990" gives 32988 and 32990.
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
