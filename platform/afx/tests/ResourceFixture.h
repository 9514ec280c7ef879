// Symbols of the window layer's test resource script.
#define IDD_FIXTURE                     100
#define IDD_FIXTURE_SMALL               101
#define IDC_NAME                        1001
#define IDC_LIST                        1002
#define IDC_KIND                        1003
#define IDC_DATE                        1004
#define IDC_BASE                        1100
// The script reader has to work this out itself: 1100 + 1 gives the 1101 that the tests expect,
// both as the symbol's value and as a control's id.
#define IDC_NEXT                        (IDC_BASE + 1)
#define IDS_GREETING                    200
#define IDR_FIXTURE_MENU                300
#define IDB_LOGO                        400
#define ID_FILE_CLOSE                   32001
#define ID_FILE_PRINT                   32002
