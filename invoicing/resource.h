// Resource ids of invoicing, in MexorDLL beside registration's (registration/resource.h):
// template ids must differ from those, control ids are the dialogs' own.
#pragma once

// The invoice of a bundle or of patient files.
#define IDD_FATURA 9006
#define IDC_FAT_FATURA_NO 9027
#define IDC_FAT_BALYA_NO 9036
#define IDC_FAT_TARIH 9005
#define IDC_FAT_MUSTERI 9028
#define IDC_FAT_ADRES 9029
#define IDC_FAT_VERGI_DAIRESI 9030
#define IDC_FAT_VERGI_NO 9031
#define IDC_FAT_MUDURLUK 9119
#define IDC_FAT_TEVKIFAT_TURU 9086
#define IDC_FAT_KDV_ORANI 9038
#define IDC_FAT_HASTA_BILGILERI 9073
#define IDC_FAT_LISTE 9016
#define IDC_FAT_TOPLAM 9032
#define IDC_FAT_KDV 9033
#define IDC_FAT_TEVKIFAT 9037
#define IDC_FAT_GENEL_TOPLAM 9035
#define IDC_FAT_KULLANICI 9034
#define IDC_FAT_YAZDIR 1120
#define IDC_FAT_IPTAL 4
#define IDC_FAT_ICMAL_YAZDIR 1121
#define IDC_FAT_ICMAL_LISTESI 1122
