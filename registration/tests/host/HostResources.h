#pragma once
// The host's own dialogs under the ids of MexorDLL's national-ID form and
// list choice, as the main program has its own 145.
#define IDD_HOST_TC 258
#define IDD_HOST_LISTE 145
#define IDC_HOST_TEXT 1001
