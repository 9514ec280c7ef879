#include "MexorDLLApp.h"
#include "data/CommandRights.h"
#include "data/InstallSettings.h"
#include "data/MyDocManager.h"
#include "data/SessionContext.h"
#include "invoicing/BalyaFormDoktorView.h"
#include "platform/afx/DocView.h"
#include "session/BalyaDocument.h"
#include "session/PrintPreview.h"
#include "session/PrintPreviewFrm.h"
#include "resource.h"
#include <cstring>

namespace {
// The one application object of the library, made while the library loads.
CMexorDLLApp theApp;

void ShowFormatted(const char* format, const char* name) {
    CString text;
    text.Format(format, name ? name : "");
    AfxMessageBox(text);
}

bool Is(const char* name, const char* wanted) { return name && strcmp(name, wanted) == 0; }
}  // namespace

CMexorDLLApp& theMexorApp() { return theApp; }

CPrinterDC*& PendingPreviewData() { return theApp.m_pPreviewData; }
CGrafik*& PendingGrafikData() { return theApp.m_pGrafikData; }
CChart*& PendingChartData() { return theApp.m_pChartData; }

CMexorDLLApp::CMexorDLLApp() : CWinApp("MexorDLL") {}

BOOL CMexorDLLApp::InitInstance() {
    m_Bitmap.LoadBitmap(IDB_MEXORDLL);
    // the common controls need no start-up on this window layer
    AddDocTemplate(new CMultiDocTemplate(IDR_ONIZLEME, RUNTIME_CLASS(CPrintPreviewDoc), RUNTIME_CLASS(CPrintPreviewFrm),
                                         RUNTIME_CLASS(CPrintPreview)));
    AddChartTemplates(*this, IDR_MEXOR_GRAFIK, IDR_MEXOR_GRAFIK_EKRANI);
    AddDocTemplate(new CMultiDocTemplate(IDR_DOKTOR_BALYA, RUNTIME_CLASS(CBalyaDocument),
                                         RUNTIME_CLASS(CBalyaChildWnd), RUNTIME_CLASS(CBalyaFormDoktorView)));
    m_CheckImageList.Create(IDB_CHECK_IMAGES, 16, 1, RGB(255, 0, 0));
    return CWinApp::InitInstance();
}

int CMexorDLLApp::ExitInstance() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_pMainWnd) {
        // the frame closes its documents and deletes itself
        if (m_pMainWnd->m_hWnd) m_pMainWnd->DestroyWindow();
        m_pMainWnd = nullptr;
    }
    return CWinApp::ExitInstance();
}

void CMexorDLLApp::OpenViewByName(const char* name) {
    OpenTemplateInOwnFrame(*this, name, IDR_MEXORDLL_MAINFRAME);
}

void CMexorDLLApp::SetMember(const char* name, void* value) {
    if (Is(name, "MEXORAPP")) {
        m_pSession = static_cast<CSessionContext*>(value);
        return;
    }
    // a null value would be read through
    if (Is(name, "HataEkrandaGoster") && value) {
        m_nShowErrors = *static_cast<int*>(value);
        return;
    }
    ShowFormatted("%s Değişkeni Set Edilemedi", name);
}

void* CMexorDLLApp::GetMember(const char* name) {
    if (Is(name, "AktarTableFiled")) return &m_IntegerColumns;
    if (Is(name, "CheckImageList")) return &m_CheckImageList;
    if (Is(name, "HataGosterAcklm")) return &m_strLastError;
    // the session's texts, the host's own strings, once the host has handed them
    if (m_pSession) {
        if (Is(name, "UserName")) return &m_pSession->UserName;
        if (Is(name, "ServerBirimKod")) return &m_pSession->ServerBirimKod;
        if (Is(name, "Password")) return &m_pSession->Password;
        if (Is(name, "DataSourceName")) return &m_pSession->DataSourceName;
    }
    ShowFormatted("GetMember(%s) Bulunamadı", name);
    return nullptr;
}

// The login grants the administrator every command as its last step: a
// session that has the name but not the grant is not logged in.
BOOL CMexorDLLApp::IsAdminLoggedIn() const {
    return m_pSession && m_pSession->AllCommands && CInstallSettings::IsAdminUser(m_pSession->UserName);
}

BOOL CMexorDLLApp::MayUseCommand(UINT nID) const { return m_pSession && ::MayUseCommand(*m_pSession, nID); }

void CMexorDLLApp::LoadIlIlceTables(CAdoCtrl* query) {
    m_IlTable.Load("SELECT  ADI , KOD_ID FROM ILLER", query);
    m_IlceTable.Load("SELECT ILCE_ID, IL_ID, ADI FROM ILCELER ", query);
}

CTable& CMexorDLLApp::PersonelTable(const CString& unitCode) {
    std::unique_ptr<CTable>& table = m_PersonelTables[unitCode.GetString()];
    if (!table) table = std::make_unique<CTable>();
    return *table;
}
