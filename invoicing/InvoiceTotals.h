#pragma once
// The totals of an invoice, for every kind of invoice (of a bundle, over the
// counter, written by hand): exact on the amounts' ten-thousandths, never
// through a double. The VAT is the net times the rate over 100 on the count,
// cut toward zero; what an invoice shows and stores is to the kuruş (halves
// away from zero), the withholding is the shown VAT times the withheld share
// to the kuruş, and the grand total is the shown net plus VAT less
// withholding, so the stored figures add up as printed.
#include "platform/base/Currency.h"
#include "platform/base/Variant.h"

class CAdoCtrl;

struct InvoiceTotals {
    COleCurrency net;         // FAT_TUTAR
    COleCurrency vat;         // FAT_KDV
    COleCurrency withholding; // FAT_KDV_TEVKIFATI
    COleCurrency grand;       // FAT_GENEL_TOPLAM
};

// vatRate: percent, none below 1. withheldShare: the withholding kind's ORAN
// as an amount of ten-thousandths (0,5 is 5000), null without a kind; it
// counts only with a VAT.
InvoiceTotals ComputeInvoiceTotals(const COleCurrency& net, int vatRate, const COleCurrency* withheldShare);

// A DECIMAL or other number read from a result (ORAN) as ten-thousandths,
// exactly for a decimal of up to four places, rounded half away from zero
// beyond; FALSE for NULL or a value that is no number.
bool ExactTenThousandths(const VARIANT& value, COleCurrency& out);

// The withheld share of a withholding kind (FATURA_KDV_TEVKIFATI.ORAN), read
// inside the caller's transaction: null without a kind, without a VAT rate or
// for a kind without a usable rate. FALSE when the read fails.
bool ReadWithholdingShare(CAdoCtrl& ado, int kind, int vatRate, COleCurrency& share, const COleCurrency*& withheld);
