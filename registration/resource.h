// Resource ids of MexorDLL.
#pragma once

#define IDD_UYARI 9094
#define IDC_UYARI_TEXT 9265
#define IDC_UYARI_TAMAM 9049
