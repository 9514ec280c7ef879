#pragma once
// ZEZA's screens by form name, as FormCagir opens them, in the order the
// names are compared: its exact, case-sensitive name and the function that
// runs it on the int the caller points to (null while the screen is not in
// this version: a stand-in names it, and the answer is FALSE as for any
// screen not ended with OK).
#include "platform/base/AfxBase.h"

#define ZEZA_FORMS(FORM)                              \
    FORM("NufusPiramidi", nullptr)                    \
    FORM("SOAylikRaporlar", nullptr)                  \
    FORM("BebekDostu", nullptr)                       \
    FORM("ASILAR", nullptr)                           \
    FORM("BEBEKIZLENIM", nullptr)                     \
    FORM("GEBEIZLENIM", nullptr)                      \
    FORM("KADINIZLENIM", nullptr)                     \
    FORM("AILEPLANLAMASI", nullptr)                   \
    FORM("ETFFORM", nullptr)                          \
    FORM("TaniEslestirme", nullptr)                   \
    FORM("EtfSorgulama", nullptr)                     \
    FORM("AsiTakip", nullptr)                         \
    FORM("AsiDurum", nullptr)                         \
    FORM("KuduzHastaTakip", nullptr)                  \
    FORM("BildirimZorunluHastalikListesi", nullptr)   \
    FORM("FenilketoruniTakip", nullptr)
