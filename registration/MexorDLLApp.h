#pragma once
// The application object of the MexorDLL library: the host's session, the
// library's own frame and templates, the error window's settings and the
// members its exports hand out.
#include "platform/afx/WinApp.h"
#include "platform/afx/Controls.h"
#include "platform/gdi/Gdi.h"
#include "data/Table.h"
#include <map>
#include <memory>
#include <string>

class CPrinterDC;
class CGrafik;
class CChart;
class CSessionContext;

// MexorDLL's graph and chart templates (ChartViews.cpp), by their resources.
void AddChartTemplates(CWinApp& app, UINT grafikTemplate, UINT chartTemplate);

class CMexorDLLApp : public CWinApp {
public:
    // Named so that the library's profile is its own, apart from the host's.
    CMexorDLLApp();
    // Start-up of the library, when it has loaded: the bitmap, the own
    // templates (135, 139, 140, 141 in this order) and the check images.
    BOOL InitInstance() override;
    // Destroys the own frame with its windows, so nothing of the library is
    // left on screen when the host unloads it. The host calls it through
    // GetDllApp before freeing the library; the frame is made again on demand.
    int ExitInstance() override;

    // Opens a new document of the first own template with that document name
    // in the library's own frame (made on the first call, then kept); no
    // match, or no frame, opens nothing.
    void OpenViewByName(const char* name);

    // The members SetMember and GetMember reach by name; null and a message
    // for a name they do not know.
    void SetMember(const char* name, void* value);
    void* GetMember(const char* name);

    // Whether the host's session is a finished login of the administrator
    // user (AdminUserName, never empty); FALSE without a session.
    BOOL IsAdminLoggedIn() const;
    // Whether the session's login allowed the menu command; FALSE without one.
    BOOL MayUseCommand(UINT nID) const;

    CBitmap m_Bitmap;
    // The host's session record, from SetMember "MEXORAPP"; never freed here.
    CSessionContext* m_pSession = nullptr;
    // The last argument of Onizleme, until its view takes it.
    CPrinterDC* m_pPreviewData = nullptr;
    // The last arguments of Grafik and Chart, until their views take them.
    CGrafik* m_pGrafikData = nullptr;
    CChart* m_pChartData = nullptr;
    // 0: the error window keeps its texts in m_strLastError instead of showing.
    int m_nShowErrors = 1;
    CString m_strLastError;
    CImageList m_CheckImageList;
    // The integer columns of the database ("AktarTableFiled"): the host's
    // login fills it; the library does not read it.
    CTable m_IntegerColumns;

    // Reference caches, each read on first use and kept for the process
    // (CTable::Load reads a table once).
    CTable m_HizmetTable;      // services offered for a file, with their kind
    CTable m_HizmetTuruTable;  // service kinds: ADI, KOD_ID
    CTable m_IlTable;          // provinces: ADI, KOD_ID
    CTable m_IlceTable;        // districts: ILCE_ID, IL_ID, ADI
    CTable m_AnaKurumTable;    // institution groups: ANA_KURUM_ADI, ANA_KURUM_ID
    CTable m_KurumTable;       // active institutions with their group's flags
    CTable m_TeshisTable;      // the diagnosis choice's: TESHIS_ID, KOD, TESHIS_ADI
    // The active staff of a unit (ADI, PERSONEL_ID), one cache per unit code,
    // each read on its first use.
    CTable& PersonelTable(const CString& unitCode);
    std::map<std::string, std::unique_ptr<CTable>> m_PersonelTables;
    // The province and district caches, when not yet loaded.
    void LoadIlIlceTables(CAdoCtrl* query);
};

CMexorDLLApp& theMexorApp();
