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
