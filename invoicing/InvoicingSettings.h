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

// The services "Rutin Ekle" adds to a person of an over-the-counter
// invoice, in this order, and the institution whose over-the-counter
// invoices get the notice at their 500th person.
extern const Setting kEldenFaturaRutinHizmetler;
extern const Setting kEldenFatura500KurumId;

CString SettingText(const Setting& setting);
// The text as a whole number; 0 for an empty text or one that is no number.
int SettingInt(const Setting& setting);
// The text as ids separated by commas, in order; a part that is no whole
// number above 0 is left out.
std::vector<int> SettingIds(const Setting& setting);
}  // namespace mexor_invoicing
