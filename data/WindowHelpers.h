#pragma once
// Helpers that need windows, the clipboard, printers, ODBC data sources or
// processes: data exchange for amount and date fields, the keyboard behaviour
// of data-entry dialogs, small control helpers. Texts are cp1254.
#include "platform/afx/Dialog.h"
#include <functional>

class CAdoCtrl;
class CDC;
class CFComboBox;
class CSessionContext;

// Data exchange. decimals: callers pass 2; the text always has two decimals.
void DDX_Para(CDataExchange* pDX, int nIDC, COleCurrency& value, int decimals);
void DDX_Double(CDataExchange* pDX, int nIDC, double& value, int decimals);
// Loading writes "%d.%m.%Y %H:%M:%S" (empty for an invalid value); saving
// empties a control whose text is no date-time. Never fails the exchange.
void DDX_DateTimeText(CDataExchange* pDX, int nIDC, COleDateTime& value);

// At most 49 characters of the window text, read as ReadAmountFromText does.
BOOL ReadAmountFromWindow(CWnd* pWnd, double& out);
BOOL ReadCurrencyFromWindow(CWnd* pWnd, COleCurrency& value);
void WriteAmountToWindow(CWnd* pWnd, double value, int decimals);
void WriteCurrencyToWindow(CWnd* pWnd, const COleCurrency& value, int decimals);

// From a dialog's PreTranslateMessage: Enter and the arrow keys move between
// controls, typed letters become Turkish upper case (lower case in an
// ES_LOWERCASE edit), a multi-line edit keeps what is typed. TRUE: consumed.
BOOL PreTranslateDialogKeys(MSG* pMsg);

// A key-down of the key sends the dialog a click of the control when it is enabled.
BOOL HandleKeyAsCommand(CWnd* pDlg, MSG* pMsg, UINT nKey, int nIDC);
void FocusAndSelectAll(CWnd* pParent, int nIDC);
DWORD_PTR GetComboItemData(CComboBox* pCombo);
// Clears the selection when no item carries the data.
void SelectComboItemByData(CComboBox* pCombo, DWORD_PTR data);
CString GetWindowClassName(CWnd* pWnd);
// The health centres on a query object of its own, the unit selected; any unit
// but "000" leaves the combo disabled, except for a user of the debug display.
void FillUnitCombo(CFComboBox* pCombo, CString unitCode);

// Fits a cell's text to a width, ending it in "..."; textWidth measures a text
// in the cell's font. The result lives in a buffer every call reuses.
LPCTSTR CompactTextToWidth(const std::function<int(LPCTSTR text, int length)>& textWidth, LPCTSTR text,
                           int width, int margin);
// The same, measured in the font selected into the context.
LPCTSTR CompactTextToWidth(CDC* pDC, LPCTSTR text, int width, int margin);

// Tab-page backgrounds are drawn by the window layer's style; nothing to do here.
inline void EnableThemeDialogTexture(CWnd*) {}

// Replaces the clipboard's contents with the text (plain text).
void CopyTextToClipboard(LPCTSTR text);

// The plain text of an RTF text, read through a hidden rich edit control, with
// its line breaks collapsed to one, tabs removed and runs of blanks made one.
CString RtfToPlainText(CString rtf);

// The default CUPS destination as name; port and driver: its device URI and
// make-and-model. devMode: its settings (a DEVMODE, platform/gdi/Printer.h) in
// a new block the caller frees with free(); null when no destination is the
// default (the texts then hold the last one). FALSE with "Çıktı yeri
// bilgilerini almada problem var" when the destinations cannot be listed.
BOOL GetDefaultPrinter(CString& name, CString& port, CString& driver, void*& devMode);

// unixODBC's data sources (odbc.ini, user and system).
CString ReadOdbcDsnValue(LPCTSTR dataSource, LPCTSTR valueName);
BOOL ListOdbcDataSources(CStringArray& out);

// path is a Windows path of the system; commandLine is split at blanks.
BOOL RunProgram(LPCTSTR path, int showMode, LPCTSTR commandLine);
// Ends the process at once with the exit code the system reports for a
// running process.
int ExitProgram();
// The HTML resource of the calling module: the file the resource script names.
CString LoadHtmlResource(UINT id);

// "VIEW_" and a new unique id: a temporary view name no other workstation uses.
CString NewUniqueViewName(CAdoCtrl* query);

// The program's main window (not a library's own frame) titled "%s - %s" with
// the session's unit name and user name; nothing without a session or window.
void SetSessionTitle(const CSessionContext* session);
