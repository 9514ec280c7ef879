// Resource ids of VelkorDll.
#pragma once

#define IDD_FPRINT_DIALOG 1538
#define IDD_HATA_GOSTER 9000
#define IDD_TARIH_SECIM 9065
#define IDD_EMAIL_GONDERME 9077
#define IDD_GENEL_FORM 9084
#define IDD_GENEL_TANIMLAMA 9089
#define IDD_ACIKLAMA 9091
#define IDD_UYARI 9094
#define IDD_CECK_LIST 9095
#define IDD_ACIKLAMA_DETAY 9097
#define IDD_RENKLER 9102
#define IDD_SABLON_SECIM 9109
#define IDD_GENEL_SECIM 9121
#define IDD_UYARI_LIST 9154
#define IDD_GENEL_SECIM_TNM 9153
#define IDD_STOK_MALZEME_GRUP 1002

// The print dialog keeps the print dialog's own control ids
// (platform/afx/PrintDialog.h); this one is its own.
#define IDC_ONIZLEMEYE_AL 1000
// The frames of the print dialog without an id of their own.
#define IDC_PRINT_COPIES_FRAME 1073

// The e-mail form's four texts, in this order.
#define IDC_EMAIL_GONDEREN 9220
#define IDC_EMAIL_KIME 9221
#define IDC_EMAIL_KONU 9222
#define IDC_EMAIL_MESAJ 9223

#define IDC_HATA_KOPYALA_DETAY 3
#define IDC_HATA_MESAJ 1034
#define IDC_HATA_DETAY 1035

// The text edit of both text-entry dialogs.
#define IDC_ACIKLAMA 9051
#define IDC_SABLON_KAYDET 1188
#define IDC_SABLON_SEC 1353

// The report list of the choice and list screens.
#define IDC_FLIST 9016
#define IDC_SECIM_ARA 1043
#define IDC_SECIM_YENILE 9277
#define IDC_GENEL_YAZDIR 3
#define IDC_TARIH 9007
#define IDC_SAAT 9005
#define IDC_SABLON_SIL 9108
// The code-table screens: the new-record and detail buttons of the choice
// screen, the group's name and its delete button.
#define IDC_SECIM_YENI_KAYIT 9334
#define IDC_SECIM_DETAY 3
#define IDC_GRUP_KODU 1043
#define IDC_GRUP_ADI 9052
#define IDC_GRUP_SIL 9108

#define IDC_UYARI_TEXT 9265
#define IDC_UYARI_OKUDUM 9049
// The static that places the warning list, and the list made over it.
#define IDC_UYARI_LIST_ALAN 1001
#define IDC_UYARI_LIST 123

// The check-box pictures (0 empty, 1 ticked, 2 the "-1" state), 16 pixels
// wide each, on red, which is transparent (scripts/make-check-bitmap).
#define IDB_CHECK_IMAGES 131

// The product caption: VelkorDll's application name, the title of its message
// boxes and the name of its profile. A setting of the library, kept here.
#define IDS_VELKOR_CAPTION 9001

// The web-service dialog.
#define IDD_WEB_SORGULAMA 147
#define IDC_WEB_BUSY 1000
#define IDC_WEB_URL_LABEL 1002
#define IDC_WEB_INET 1054
#define IDC_WEB_GIDEN 9171
#define IDC_WEB_GELEN 9172
#define IDC_WEB_URL 9173
#define IDC_WEB_GELEN_GOSTER 9209
#define IDC_WEB_GIDEN_GOSTER 9210
#define IDC_WEB_GIDEN_XML 9211
#define IDC_WEB_GELEN_XML 9212
// The XML-described dialog: no controls of its own.
#define IDD_DINAMIK_DLG 9138
// VelkorDll's own frame (menu and icon), the preview's template (document
// string), its button bar and its print dialog.
#define IDR_VELKOR_MAINFRAME 129
#define IDR_ONIZLEME 1003
#define IDD_ONIZLEME_BAR 101
#define IDD_ONIZLEME_YAZDIR 613
#define IDC_ONIZLEME_ONCEKI 2533
#define IDC_ONIZLEME_SONRAKI 2532
#define IDC_ONIZLEME_KUCULT 1121
#define IDC_ONIZLEME_BUYUT 1004
#define IDC_ONIZLEME_YAZDIR 1120
#define IDC_ONIZLEME_EMAIL 1005
#define IDC_ONIZLEME_KAPAT 1003
#define IDC_ONIZLEME_SAYFA_BILGI 2454
#define IDC_YAZDIR_TUMU 2420
#define IDC_YAZDIR_GECERLI 2421
#define IDC_YAZDIR_SAYFA 2422
#define IDC_YAZDIR_SAYFALAR 2423

// The graph and chart windows: their document templates and the chart's form.
#define IDR_GRAFIK 1001
#define IDR_GRAFIK_EKRANI 1002
#define IDD_CHART_FORM 9019
#define IDC_CHART 9074
#define IDC_CHART_EKLEMELI 9075
#define IDC_CHART_YER_DEGISTIR 9076
#define IDC_CHART_KUTU 9052
#define IDC_CHART_CIZGI 9077
#define IDC_CHART_PASTA 9078
#define IDC_CHART_YAZDIR 1120
#define IDC_CHART_CIK 9019
