#pragma once
// The site settings of the invoicing screens, by name, from the
// installation's settings (data/InstallSettings.h): an entry that is not
// there gives the setting's default, one that is there gives its text, empty
// included (a screen may read an empty setting as "take the row's own").
#include "platform/base/AfxBase.h"
#include <vector>

namespace mexor_invoicing {
struct Setting {
    const char* name;
    const char* defaultValue;
};
// The main institution whose price list prices the doctors' invoices.
extern const Setting kFaturaDoktorAnaKurumId;
// The accrual officer printed under the fast invoice summary.
extern const Setting kFaturaIcmalTahakkukMemuru;

// The bundle screens: the most files of a new bundle (empty: the
// institution's own maximum), the contract written on it (empty: the
// file's), the main institution whose files go to one institution's
// bundles, the doctor whose files move to one unit when bundled, the
// contract filter's table, and the service a doctor's bundle leaves out.
extern const Setting kBalyaMaxForm;
extern const Setting kBalyaSozlesmeId;
extern const Setting kBalyaEslemeAnaKurumId;
extern const Setting kBalyaEslemeKurumId;
extern const Setting kBalyaTasimaDoktorId;
extern const Setting kBalyaTasimaBirimKod;
extern const Setting kBalyaSozlesmeFiltresi;
extern const Setting kDoktorBalyaHaricHizmetId;
// The services "Rutin Ekle" adds to a person of an over-the-counter
// invoice, in this order, and the institution whose over-the-counter
// invoices get the notice at their 500th person.
extern const Setting kEldenFaturaRutinHizmetler;
extern const Setting kEldenFatura500KurumId;
// The invoice tracking: the province whose districts it offers, and the
// cover letter's bank line and signing official (empty lines while unset).
extern const Setting kFaturaIlId;
extern const Setting kFaturaOnyaziBankaSatiri;
extern const Setting kFaturaOnyaziImza;

CString SettingText(const Setting& setting);
// The text as a whole number; 0 for an empty text or one that is no number.
int SettingInt(const Setting& setting);
// The text as a whole number in `value`; FALSE (value untouched) for an empty
// text or one that is not a whole number in an int's range.
BOOL SettingNumber(const Setting& setting, int& value);

// One row of the contract filter: the contract name chosen on the screen,
// the main institution its files belong to, and the file condition (any of
// the contracts, the institution, and whether the file has a dental line).
struct ContractFilter {
    CString name;
    int mainInstitution = 0;
    std::vector<int> contracts;  // empty: any contract
    int institution = 0;         // 0: any institution
    int dental = 0;              // 1 a dental line, -1 none, 0 either
};
// The setting's rows, "name|main|contracts|institution|dental" separated by
// ";": contracts a comma list, dental "E" or "H" (empty fields: no such
// condition). A row that does not read so is left out.
std::vector<ContractFilter> ContractFilters();
// The row of that name; a name not in the table gives main institution 0
// and no file condition.
ContractFilter FindContractFilter(const CString& name);
// The text as ids separated by commas, in order; a part that is no whole
// number above 0 is left out.
std::vector<int> SettingIds(const Setting& setting);
}  // namespace mexor_invoicing
