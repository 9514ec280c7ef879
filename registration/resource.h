// Resource ids of MexorDLL.
#pragma once

#define IDD_UYARI 9094
#define IDC_UYARI_TEXT 9265
#define IDC_UYARI_TAMAM 9049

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
