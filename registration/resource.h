// Resource ids of MexorDLL.
#pragma once

#define IDD_UYARI 9094
#define IDC_UYARI_TEXT 9265
#define IDC_UYARI_TAMAM 9049

// MexorDLL's web-service dialog.
#define IDD_WEB_SORGULAMA 147
#define IDC_WEB_INET 1054
#define IDC_WEB_URL 9109
#define IDC_WEB_DONEN 9110
#define IDC_WEB_GONDERILEN 9111
// MexorDLL's own frame (menu), the preview's template (document string), its
// button bar and its page dialog.
#define IDR_MEXORDLL_MAINFRAME 129
#define IDR_ONIZLEME 135
#define IDD_ONIZLEME_BAR 101
#define IDD_ONIZLEME_YAZDIR 613
#define IDC_ONIZLEME_ONCEKI 2533
#define IDC_ONIZLEME_SONRAKI 2532
#define IDC_ONIZLEME_KUCULT 1121
#define IDC_ONIZLEME_BUYUT 1004
#define IDC_ONIZLEME_YAZDIR 1120
#define IDC_ONIZLEME_KAPAT 1003
#define IDC_ONIZLEME_SAYFA_BILGI 2454
#define IDC_YAZDIR_TUMU 2420
#define IDC_YAZDIR_GECERLI 2421
#define IDC_YAZDIR_SAYFA 2422
#define IDC_YAZDIR_SAYFALAR 2423

// MexorDLL's graph and chart templates (document strings) and the chart's
// form, whose ids are the session library's.
#define IDR_MEXOR_GRAFIK 139
#define IDR_MEXOR_GRAFIK_EKRANI 140
#define IDD_CHART_FORM 9019
#define IDC_CHART 9074
#define IDC_CHART_EKLEMELI 9075
#define IDC_CHART_YER_DEGISTIR 9076
#define IDC_CHART_KUTU 9052
#define IDC_CHART_CIZGI 9077
#define IDC_CHART_PASTA 9078
#define IDC_CHART_YAZDIR 1120
#define IDC_CHART_CIK 9019

// The library's picture (GetBitmap) and the check-box pictures ("CheckImageList").
#define IDB_MEXORDLL 132
#define IDB_CHECK_IMAGES 9036

// The templates the library adds to the host, and its own doctor-bundle one.
#define IDR_BALYA 136
#define IDR_ANLASMALIKURUM 137
#define IDR_FATURATAKIP 138
#define IDR_DOKTOR_BALYA 141

// MexorDLL's error window.
#define IDD_HATA_GOSTER 9000
#define IDC_HATA_MESAJ 1034
#define IDC_HATA_DETAY 1035

// MexorDLL's print-choice dialog: the print dialog's own control ids
// (platform/afx/PrintDialog.h) and these.
#define IDD_FPRINT_DIALOG 1538
#define IDC_ONIZLEMEYE_AL 1000
#define IDC_PRINT_COPIES_FRAME 1073

// The patient search.
#define IDD_HASTA_ARAMA 136
#define IDC_ARAMA_TEXT 9011
#define IDC_ARAMA_LIST 9016
#define IDC_ARAMA_DEGISTIR 1007
#define IDC_ARAMA_DETAYLI 3
#define IDC_ARAMA_YENI_KAYIT 1009

// The patient registration.
#define IDD_HASTA_GIRIS 130
#define IDC_GIRIS_HASTA_NO 1007
#define IDC_GIRIS_BILGI 1030
#define IDC_GIRIS_TC_NO 1018
#define IDC_GIRIS_TC_SORGULA 1010
#define IDC_GIRIS_ADI 9042
#define IDC_GIRIS_SOYADI 1031
#define IDC_GIRIS_BABA_ADI 1032
#define IDC_GIRIS_ANNE_ADI 1033
#define IDC_GIRIS_DOGUM_TARIHI 9048
#define IDC_GIRIS_ADRES 9029
#define IDC_GIRIS_TEL 9044
#define IDC_GIRIS_CINSIYET 1009
#define IDC_GIRIS_MEDENI 1014
#define IDC_GIRIS_KAN_GRUBU 1015
#define IDC_GIRIS_KURUM 9003
#define IDC_GIRIS_SOZLESME 1029
#define IDC_GIRIS_SICIL_NO 1023
#define IDC_GIRIS_KARNE_NO 1024
#define IDC_GIRIS_YAKINLIK_DERECE 1034
#define IDC_GIRIS_TAHSIS_NO 1035
#define IDC_GIRIS_EMEKLI_SICIL_NO 1036
#define IDC_GIRIS_KENDISI 9081
#define IDC_GIRIS_ESI 9082
#define IDC_GIRIS_COCUGU 9083
#define IDC_GIRIS_BABASI 9084
#define IDC_GIRIS_ANNESI 9085
#define IDC_GIRIS_SGK 5
#define IDC_GIRIS_DIGER 4
#define IDC_GIRIS_DIS_KURUM 6
#define IDC_GIRIS_SURIYE 8
#define IDC_GIRIS_EMEKLI_MEMUR 7
#define IDC_GIRIS_OGRENCI_MEMUR 1022
#define IDC_GIRIS_ETIKET 3
// The institution chooser and its contract choice.
#define IDD_HASTA_KURUM 134
#define IDC_KURUM_ANA_KURUM 1038
#define IDC_KURUM_LISTE 1037
#define IDC_KURUM_KODA_GORE 1005
#define IDC_KURUM_ARA 1040
#define IDC_KURUM_TUMU 1041
#define IDC_KURUM_KURUMSUZ 1039
#define IDD_HASTA_KURUM_SOZLESME 135
#define IDC_SOZLESME_LISTE 1006

// The service, department, quantity and tooth choices.
#define IDD_HIZMET_SECIM 143
#define IDC_HIZMET_KODU 1043
#define IDC_HIZMET_TURU 1044
#define IDC_HIZMET_ADI 1045
#define IDC_HIZMET_LISTE 9016
#define IDD_HIZMET_SERVIS_SECIM 144
#define IDC_SERVIS_LISTE 1006
#define IDD_HIZMET_EK_BILGI 9013
#define IDC_EK_BILGI_BASLIK 9068
#define IDC_EK_BILGI_ADET 9069
// The tooth form's 32 check boxes are numbered in its table of teeth.
#define IDD_HIZMET_EK_BILGI_DIS 9079
#define IDC_DIS_BASLIK 9068
#define IDC_DIS_UST_SAG_TUMU 9114
#define IDC_DIS_UST_SOL_TUMU 9113
#define IDC_DIS_ALT_SOL_TUMU 9112
#define IDC_DIS_ALT_SAG_TUMU 9115

// The list choice.
#define IDD_LISTE_SECIM 145
#define IDC_LISTE_SECIM_LISTE 1006

// The national-ID form.
#define IDD_HASTA_TC_ARAMA 258
#define IDC_TC_IL 1012
#define IDC_TC_ILCE 1016
#define IDC_TC_ADI 9042
#define IDC_TC_SOYADI 1031
#define IDC_TC_BABA_ADI 1055
#define IDC_TC_ANNE_ADI 1056
#define IDC_TC_DOGUM_TARIHI 1057
#define IDC_TC_CINSIYET 1009
#define IDC_TC_CILT_NO 1052
#define IDC_TC_AILE_SIRA_NO 1053
#define IDC_TC_KUTUK_NO 1054
#define IDC_TC_SORGULA_KUTUK 3
#define IDC_TC_KIMLIK_NO 1058

// The request to the message server (9001): its waiting text.
#define IDD_CLIENT_SOCKET 9001
#define IDC_SOCKET_TEXT 9001
