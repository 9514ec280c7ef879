/*
 * Computes an invoice's net, VAT, withholding and grand total in whole ten-thousandths of a lira.
 * ReadWithholdingShare fetches the share of a withholding kind, using ExactTenThousandths to
 * convert it, and its result pointer fits the last parameter of ComputeInvoiceTotals, where null
 * means no withholding.
 */
#include "invoicing/InvoiceTotals.h"
#include "data/AdoCtrl.h"
#include "data/GlobalHelpers.h"
#include "platform/base/Variant.h"

InvoiceTotals ComputeInvoiceTotals(const COleCurrency& net, int vatRate, const COleCurrency* withheldShare) {
    InvoiceTotals t;
    t.net = RoundCurrencyToKurus(net);
    t.vat = COleCurrency(0, 0);
    t.withholding = COleCurrency(0, 0);
    // Taken from the unrounded net, not from t.net. A net of 100,00 at 18 gives 18,00; with a
    // share of 0,5 the withholding is 9,00 and the grand total 109,00.
    if (vatRate >= 1) t.vat = RoundCurrencyToKurus(net * vatRate / 100);
    if (withheldShare && vatRate >= 1) {
        // ten-thousandths times ten-thousandths: the product in 1e-8 liras,
        // to the kuruş (1e6 of them) with the half away from zero
        const __int128 product = (__int128)t.vat.m_cur.int64 * withheldShare->m_cur.int64;
        // Rounding works on the size without the sign, so negative amounts mirror positive ones:
        // 500 times 5000 is 2500000, which gives 3 kuruş, and the negative gives -3.
        const __int128 magnitude = product < 0 ? -product : product;
        __int128 kurus = magnitude / 1000000 + (magnitude % 1000000 >= 500000 ? 1 : 0);
        if (product < 0) kurus = -kurus;
        t.withholding.m_cur.int64 = (int64_t)(kurus * 100);
    }
    t.grand = t.net + t.vat - t.withholding;
    return t;
}

bool ExactTenThousandths(const VARIANT& value, COleCurrency& out) {
    COleVariant v(value);
    if (v.vt == VT_DECIMAL) {
        const DECIMAL& d = v.decVal;
        if (d.Hi32 != 0) return false;
        unsigned __int128 m = d.Lo64;
        int scale = d.scale;
        for (; scale < 4; ++scale) m *= 10;
        for (; scale > 5; --scale) m /= 10;  // keep one place beyond, for the half
        // The fifth place decides the rounding: 0,66665 arrives as 66665 and becomes 6667, while
        // 0,666649 is first cut to 66664 and becomes 6666.
        if (scale == 5) m = m / 10 + (m % 10 >= 5 ? 1 : 0);
        if (m > (unsigned __int128)INT64_MAX) return false;
        out = COleCurrency(0, 0);
        out.m_cur.int64 = (d.sign & DECIMAL_NEG) ? -(int64_t)m : (int64_t)m;
        return true;
    }
    if (v.vt == VT_NULL || v.vt == VT_EMPTY) return false;
    if (v.ChangeType(VT_CY) != S_OK) return false;
    out = COleCurrency(v.cyVal);
    return true;
}

bool ReadWithholdingShare(CAdoCtrl& ado, int kind, int vatRate, COleCurrency& share, const COleCurrency*& withheld) {
    // On return withheld is either null or points at the caller's share, so share must live as
    // long as the pointer is used.
    withheld = nullptr;
    if (kind <= 0 || vatRate <= 0) return true;
    CString sql;
    sql.Format("SELECT ORAN FROM FATURA_KDV_TEVKIFATI (NOLOCK) WHERE ID = %d", kind);
    ado.SetSQL(sql);
    if (!ado.RefreshKeepingTransaction()) return false;
    if (ado.RowCount() > 0) {
        COleVariant oran;
        ado.GetValue(0, &oran);
        if (ExactTenThousandths(oran, share)) withheld = &share;
    }
    return true;
}
