#include "MEXORApp.h"
#include "ChildFrm.h"
#include "MEXORDoc.h"
#include "MEXORView.h"
#include "KullaniciYetkiView.h"
#include "MainFrm.h"
#include "lab/samples/LabOrnekTakipView.h"
#include "lab/analysers/LabOnlineCihazlari.h"
#include "UserGiris.h"
#include "data/FnkDll.h"
#include "data/MyDocManager.h"
#include "data/MyMultiDocTemplate.h"
#include "resource.h"

namespace {
// The one application object of the program; its module is the one threads start in.
CMEXORApp theApp;

// The screens the rights view grants. The captions are the rights view's own,
// not the menu's.
const struct {
    const char* group;
    int id;
    const char* screen;
} kScreens[] = {
    {"Hasta Kabul", 32771, "Hasta Kabul Giriş"},
    {"Hasta Kabul", 32796, "Hasta Kabul Acil"},
    {"Hasta Kabul", 32779, "Aktif Doktorlar"},
    {"Doktor", 32775, "Muayene İşlemleri"},
    {"Doktor", 32790, "Tahakkuk Döküm Listesi"},
    {"Doktor", 32800, "Doktor Puanları"},
    {"Doktor", 32801, "Acilde Yapılan İşlemler"},
    {"Doktor", 32834, "Tanı İstatistiği"},
    {"Laboratuar", 32847, "Örnek Takip (Yeni)"},
    {"Laboratuar", 32777, "Hastadan Örnek Alma"},
    {"Laboratuar", 32782, "Örnek Teslim Alma"},
    {"Laboratuar", 32778, "Örnek Takip"},
    {"Laboratuar", 32787, "Online Cihazlar"},
    {"Laboratuar", 32776, "Laboratuar Parametreleri"},
    {"Laboratuar", 32856, "Kalite Kontrol Sonuçları"},
    {"Laboratuar", 32854, "Kalite Kontrol Mean ve SD Değerleri"},
    {"Laboratuar", 32855, "Levey Jennings (LJ)"},
    {"Zeza Çalışmaları", 32804, "Etf Formları"},
    {"Zeza Çalışmaları", 32811, "ETF Sorgulama"},
    {"Zeza Çalışmaları", 32806, "Nüfüs Tespiti"},
    {"Zeza Çalışmaları", 32805, "Nüfüs Piramidi"},
    {"Zeza Çalışmaları", 32812, "Aşı Takibi"},
    {"Zeza Çalışmaları", 32813, "Eksik Aşılar"},
    {"Zeza Çalışmaları", 32816, "Bildirimi Zorunlu Hastalıklı Hastalar"},
    {"Zeza Çalışmaları", 32814, "Kuduzlu Hasta Takip"},
    {"Zeza Çalışmaları", 32810, "Tanı Ve Hastalıkların Eşleştirme"},
    {"ACSA-P", 32808, "Aile Planlaması"},
    {"ACSA-P", 32809, "Bebek Dostu"},
    {"Sağlık Ocağı Formları", 32807, "Aylık Formlar"},
    {"Sağlık Ocağı Formları", 32818, "Fenilketörüni Takip"},
    {"Müdürlük İşlemleri", 32819, "Personel Takip"},
    {"Müdürlük İşlemleri", 32832, "Personel Ünvana Göre Dağılımı"},
    {"Müdürlük İşlemleri", 32833, "Personel İzin ve Rapor Girişleri"},
    {"Müdürlük İşlemleri", 32826, "Yeşilkart Gözlük Defteri"},
    {"Müdürlük İşlemleri", 32845, "Medikal Malzeme Takip"},
    {"Müdürlük İşlemleri", 32831, "Mesaj Gönderme"},
    {"Müdürlük İşlemleri", 32817, "Evrak Takip"},
    {"Müdürlük İşlemleri", 32839, "Personel Özel"},
    {"Müdürlük İşlemleri", 32840, "Personel Özel Raporu"},
    {"Müdürlük İşlemleri", 32842, "Personel Özel Ünvanlara Göre Dağılımı"},
    {"Fatura", 32792, "Kurum Balya Oluşturma"},
    {"Fatura", 32843, "Doktor Balya Oluşturma"},
    {"Fatura", 32802, "Fatura Takip"},
    {"Fatura", 32830, "Fatura Raporları"},
    {"Fatura", 32858, "Faturalandırılmış Lab Sorgulama"},
    {"Fatura", 32815, "Elden Fatura"},
    {"Fatura", 32803, "Balya Takip"},
    {"Raporlar", 32783, "Muayene Dağılımları"},
    {"Raporlar", 32784, "Hizmet Dağılım"},
    {"Raporlar", 32785, "Doktor Mesai Analizi"},
    {"Raporlar", 32786, "Doktor ve Hasta İstatistiği"},
    {"Raporlar", 32791, "Laboratuar ve Hizmet Dağılım"},
    {"Raporlar", 32835, "ETF Dağılım"},
    {"Raporlar", 32836, "Yaş Gruplarına Dağılım"},
    {"System Operatorü", 32780, "Grup ve Kullanıcı Yetkileri"},
    {"System Operatorü", 32772, "Pratik Tetkik Grup Tanımlama"},
    {"System Operatorü", 32773, "Hizmet Tanımlama"},
    {"System Operatorü", 32774, "Doktor Tanımlama"},
    {"System Operatorü", 32793, "Anlaşmalı Kurumlar"},
    {"System Operatorü", 32794, "Genel Parametreler"},
    {"System Operatorü", 32795, "Sağlık Ocakları Tanımlama"},
    {"System Operatorü", 32799, "Hasta Birleştir"},
};
static_assert(sizeof kScreens / sizeof kScreens[0] == 62, "the rights view grants 62 screens");

// The host's templates, in their order.
const struct {
    UINT id;
    CRuntimeClass* view;
} kTemplates[] = {
    {IDR_MEXORTYPE, RUNTIME_CLASS(CMEXORView)},
    {IDR_ONLINECIHAZ, RUNTIME_CLASS(CLabOnlineCihazlari)},
    {IDR_GRUP_YETKILERI, RUNTIME_CLASS(CKullaniciYetkiView)},
    {IDR_ORNEK_TAKIP, RUNTIME_CLASS(CLabOrnekTakipView)},
};

// Unloads a library the program loaded, after the windows it made (its own
// frame) are gone while its code is still there; the handle is cleared.
void FreeWithItsWindows(std::atomic<HMODULE>& handle, CWinApp* (*appOf)()) {
    HMODULE module = handle.load();
    if (!module) return;
    if (CWinApp* app = appOf())
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    // what the windows' going posted runs while the library is there
    mexor_afx::PumpMessages();
    FreeLibrary(module);
    handle.store(nullptr);
}
}  // namespace

CMEXORApp& TheMexorApp() { return theApp; }

CMEXORApp::CMEXORApp() : CWinApp("MEXOR") {}

void CMEXORApp::AddScreen(LPCTSTR group, int menuId, LPCTSTR screen) {
    m_MenuList.Add(new CMenuMexor(group, menuId, screen));
}

void CMEXORApp::SetMainTitle() {
    if (!m_pMainWnd) return;
    CString title;
    title.Format("%s - %s", m_Session.BIRIM_ADI, m_Session.UserName);
    m_pMainWnd->SetWindowText(title);
}

BOOL CMEXORApp::InitInstance() {
    // 1. The recent-file list is left out: no document here is read from a file.
    AfxEnableControlContainer();
    SetRegistryKey("Local AppWizard-Generated Applications");

    // 2.
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;

    // 3.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo)) return FALSE;

    // 4.
    for (const auto& s : kScreens) AddScreen(s.group, s.id, s.screen);

    // 5.
    CUserGiris login;
    if (login.DoModal() != IDOK) return FALSE;

    // 6.
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    SetMainTitle();

    // 7.
    m_pDocManager = new CMyDocManager;
    for (const auto& t : kTemplates)
        AddDocTemplate(new CMyMultiDocTemplate(m_hInstance, t.id, RUNTIME_CLASS(CMEXORDoc), RUNTIME_CLASS(CChildFrame),
                                               t.view));

    // 8. MexorDLL's templates, then ZEZA's.
    CFnkDll::AddDocTemplate(this);

    // 9.
    frame->SetTimer(CMainFrame::kMessageTimer, CMainFrame::kMessageTimerFirstMs, nullptr);
    return TRUE;
}

void CMEXORApp::OpenViewByName(LPCTSTR docName) {
    CString wanted = docName ? docName : "";
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CString name;
        if (!t->GetDocString(name, CDocTemplate::docName) || name != wanted) continue;
        if (m_pMainWnd) {
            m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
            m_pMainWnd->SetActiveWindow();
        }
        t->OpenDocumentFile(nullptr, TRUE);
        SetMainTitle();
        return;
    }
}

int CMEXORApp::ExitInstance() {
    // 1. Every template, the libraries' too, while their code is there.
    delete m_pDocManager;
    m_pDocManager = nullptr;
    // 2.
    FreeWithItsWindows(g_hMexorDll, &CFnkDll::AfxGetAppDll);
    FreeWithItsWindows(g_hZezaDll, &CFnkDll::ZezaAfxGetAppDll);
    // 3.
    for (INT_PTR i = 0; i < m_MenuList.GetSize(); ++i) delete m_MenuList[i];
    m_MenuList.RemoveAll();
    // 4.
    if (m_pBekleyenHastaEkrani) {
        m_pBekleyenHastaEkrani->DestroyWindow();
        delete m_pBekleyenHastaEkrani;
        m_pBekleyenHastaEkrani = nullptr;
    }
    // 5.
    return CWinApp::ExitInstance();
}
