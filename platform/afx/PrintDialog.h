#pragma once
// The print dialog: the user picks a CUPS destination, its paper and
// orientation, the copies and the collation. The dialog is laid out by a
// template the caller names in its own module and drives that template's
// controls by their fixed ids (below); what it hands back is the chosen
// destination's names and a settings record for a printer context.
#include "platform/afx/Dialog.h"
#include "platform/gdi/Printer.h"
#include <vector>

// What the dialog offers and how it answers (PRINTDLG::Flags).
#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_HIDEPRINTTOFILE 0x00000020
// Copies and collation live in the settings record (else in nCopies and PD_COLLATE).
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00000040
// The layout is the template nPrintTemplateId of hInstance.
#define PD_ENABLEPRINTTEMPLATE 0x00000080

// The controls the dialog drives, by id, in any template laid out for it.
enum {
    IDC_PD_PRINTER = 1139,      // drop-down list of the destinations
    IDC_PD_PROPERTIES = 1025,   // paper and orientation of the chosen one
    IDC_PD_STATUS = 1099,
    IDC_PD_TYPE = 1098,
    IDC_PD_LOCATION = 1101,
    IDC_PD_COMMENT = 1100,
    IDC_PD_PRINTTOFILE = 1040,
    IDC_PD_ALL = 1056,
    IDC_PD_SELECTION = 1057,
    IDC_PD_PAGES = 1058,
    IDC_PD_FROM_LABEL = 1089,
    IDC_PD_TO_LABEL = 1090,
    IDC_PD_FROM = 1152,
    IDC_PD_TO = 1153,
    IDC_PD_COPIES = 1154,
    IDC_PD_COLLATE_PICTURE = 1086,
    IDC_PD_COLLATE = 1041,
};
// The paper and orientation dialog that IDC_PD_PROPERTIES opens (built in code).
enum { IDD_PD_PROPERTIES = 1540, IDC_PD_PAPER = 1541, IDC_PD_PORTRAIT = 1542, IDC_PD_LANDSCAPE = 1543 };

struct PRINTDLG {
    DWORD Flags = 0;
    HINSTANCE hInstance = nullptr;  // the module holding the template
    UINT nPrintTemplateId = 0;
    WORD nCopies = 1;               // without PD_USEDEVMODECOPIESANDCOLLATE
    // The chosen destination's settings (malloc). The dialog frees it unless
    // a caller took it with DetachDevMode.
    DEVMODE* hDevMode = nullptr;
    // The chosen destination: its CUPS name, its make and model, its device URI.
    CString strDevice, strDriver, strPort;
};

class CPrintDialog : public CDialog {
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    PRINTDLG m_pd;

    // IDCANCEL without a dialog when CUPS cannot be asked or offers no
    // destination (the user is told).
    INT_PTR DoModal() override;

    CString GetDeviceName() const { return m_pd.strDevice; }
    CString GetDriverName() const { return m_pd.strDriver; }
    CString GetPortName() const { return m_pd.strPort; }
    DEVMODE* GetDevMode() const { return m_pd.hDevMode; }
    // The settings record, now the caller's to free.
    DEVMODE* DetachDevMode();
    int GetCopies() const;
    BOOL PrintCollate() const;

protected:
    BOOL OnInitDialog() override;
    // The dialog's own acceptance: copies and collation into the settings, then OK.
    void OnOK() override;
    // The dialog's own controls act before the message map sees the command.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Makes the destination at the list's index the chosen one, with its
    // default settings, and shows its status, type, location and comment.
    void ChoosePrinter(int index);
    void EditProperties();

    std::vector<PrinterInfo> m_printers;
};
