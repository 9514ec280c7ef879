// Resource ids of the MEXOR program.
#pragma once

// The main window (frame, menu, title) and the main view's template.
#define IDR_MAINFRAME 128
#define IDR_MEXORTYPE 128
// The host's other templates: the analyser console, the rights view, sample tracking.
#define IDR_ONLINECIHAZ 129
#define IDR_GRUP_YETKILERI 130
#define IDR_ORNEK_TAKIP 131

// The login.
#define IDD_USERGIRIS 129
#define IDB_USERGIRIS 276
#define IDC_USERNAME 1000
#define IDC_PASSWORD 1001
#define IDC_ODBCNAME 1031
#define IDC_BAGLANTI 1271
#define IDC_KULLANICI_ADI 1280
#define IDC_KULLANICI_SIFRESI 1281
#define IDC_VERSION 1283
