#include "MainFrm.h"
#include "MEXORApp.h"
#include "MesajKontrol.h"
#include "MesajListesi.h"
#include "OperAktiifDoktorlar.h"
#include "OperHastaBirlestir.h"
#include "OperHizmetTanimlama.h"
#include "OperPersonelTnml.h"
#include "OperPratikTetkikGrup.h"
#include "OperSifreDegistir.h"
#include "PortTipi.h"
#include "VeriAktarimDurumu.h"
#include "admission/DoktorForm.h"
#include "admission/DoktorHastaListesi.h"
#include "admission/DoktorTaniRapor.h"
#include "admission/FaturaLabSorgulama.h"
#include "admission/FaturaSorgulama.h"
#include "admission/HastaForm.h"
#include "controls/PendingScreenDlg.h"
#include "data/CommandRights.h"
#include "data/FnkDll.h"
#include "data/SqlLiteral.h"
#include "lab/definitions/LabCihazTanimlama.h"
#include "lab/definitions/LabKaliteKontrol.h"
#include "lab/definitions/LabKaliteKontrolGrafik.h"
#include "lab/definitions/LabKaliteKontrolReferans.h"
#include "lab/definitions/LabParamOrnekTanimlama.h"
#include "lab/samples/LabHastaOrn.h"
#include "lab/samples/LabOrnekTakip.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// A dialog of a screen still to come: the placeholder names its caption and class.
void Pending(const CMainFrame::Command& c) {
    CPendingScreenDlg dlg(c.caption, nullptr, c.target);
    dlg.DoModal();
}

template <class Dlg>
void Open(const CMainFrame::Command&) {
    Dlg dlg;
    dlg.DoModal();
}

// The sample tracking list with the command's print-on-open flag.
void OpenSampleTracking(const CMainFrame::Command& c) {
    CLabOrnekTakip dlg;
    dlg.m_bYazdir = c.flag;
    dlg.DoModal();
}

// The admission screen in the command's mode: 0 outpatient, 1 emergency.
void OpenAdmission(const CMainFrame::Command& c) {
    CHastaForm dlg;
    dlg.m_nAcil = c.flag;
    dlg.DoModal();
}

using K = CMainFrame::Kind;
}  // namespace

const std::vector<CMainFrame::Command>& CMainFrame::Commands() {
    static const std::vector<Command> kCommands = {
        // "Hasta Kabul"
        {ID_HASTA_KABUL_GIRIS, K::kDialog, "Hasta Kabul Giriş", "CHastaForm", 0, OpenAdmission},
        {ID_HASTA_KABUL_ACIL, K::kDialog, "Hasta Kabul Acil", "CHastaForm", 1, OpenAdmission},
        // "Doktor İşlemleri"
        {ID_MUAYENE_ISLEMLERI, K::kDialog, "Muayene İşlemleri", "CDoktorForm", 0, Open<CDoktorForm>},
        {ID_TAHAKKUK_DOKUM, K::kDialog, "Tahakkuk Döküm Listesi", "CDoktorHastaListesi", 0, Open<CDoktorHastaListesi>},
        {ID_DOKTOR_ACIL_NOBET, K::kMexor, "Doktor Acil Nöbet Çizelgesi", "DoktorAcilNobetCizelgesi", 0, nullptr},
        {ID_DOKTOR_PUANLARI, K::kDialog, "Doktor Puanları", "CRaporPuanlama", 0, Pending},
        {ID_YAPILAN_ISLEMLER, K::kDialog, "Yapılan İşlemler", "CRaporAcil", 0, Pending},
        {ID_AKTIF_DOKTORLAR, K::kDialog, "Aktif Doktorlar", "COperAktiifDoktorlar", 0, Open<COperAktiifDoktorlar>},
        {ID_TANI_ISTATISTIGI, K::kDialog, "Tanı İstatistiği", "CDoktorTaniRapor", 0, Open<CDoktorTaniRapor>},
        {ID_DOKTOR_LAB_HIZMET, K::kDialog, "Laboratuar Hizmet Dağılımı", "CRaporLabHizmetDagilim", 1, Pending},
        // "Zeza Çalışmaları"
        {ID_ETF_FORMLARI, K::kView, "Etf Formları", "Ev Halkı Tespit Fişleri", 0, nullptr},
        {ID_ETF_SORGULAMA, K::kZeza, "Etf Sorgulama", "EtfSorgulama", 0, nullptr},
        {ID_NUFUS_TESPITI, K::kView, "Nüfüs Tespiti", "Nüfüs Tespiti", 0, nullptr},
        {ID_NUFUS_PIRAMIDI, K::kZeza, "Nüfüs Piramidi", "NufusPiramidi", 0, nullptr},
        {ID_ASI_TAKIP, K::kZeza, "Aşı Takip", "AsiTakip", 0, nullptr},
        {ID_EKSIK_ASILAR, K::kZeza, "Eksik Aşılar", "AsiDurum", 0, nullptr},
        {ID_BILDIRIMI_ZORUNLU, K::kZeza, "Bildirimi Zorunlu Hastalıklı Hastalar", "BildirimZorunluHastalikListesi", 0,
         nullptr},
        {ID_KUDUZ_HASTA_TAKIP, K::kZeza, "Kuduzlu Hasta Takip", "KuduzHastaTakip", 0, nullptr},
        {ID_TANI_ESLESTIRME, K::kZeza, "Tanı Ve Hastalıkların Eşleştirme", "TaniEslestirme", 0, nullptr},
        // "AÇSA-P"
        {ID_BEBEK_DOSTU, K::kZeza, "Bebek Dostu", "BebekDostu", 0, nullptr},
        // "Sağlık Ocağı Formları"
        {ID_AYLIK_FORMLAR, K::kZeza, "Aylık Formlar", "SOAylikRaporlar", 0, nullptr},
        {ID_FENILKETONURI_TAKIP, K::kZeza, "Fenilketörüni Takip", "FenilketoruniTakip", 0, nullptr},
        // "Laboratuar"
        {ID_ORNEK_TAKIP_YENI, K::kView, "Örnek Takip (Yeni)", "Örnek Takip", 0, nullptr},
        {ID_HASTADAN_ORNEK_ALMA, K::kDialog, "Hastadan Örnek Alma", "CLabHastaOrn", 0, Open<CLabHastaOrn>},
        {ID_ORNEK_TESLIM_ALMA, K::kNothing, "Örnek Teslim Alma", "", 0, nullptr},
        {ID_ORNEK_TAKIP, K::kDialog, "Örnek Takip", "CLabOrnekTakip", 0, OpenSampleTracking},
        {ID_ONLINE_CIHAZLAR, K::kView, "Online Cihazlar", "ONLINECIHAZ", 0, nullptr},
        {ID_ORNEK_TANIMLAMA, K::kDialog, "Örnek Tanımlama", "CLabParamOrnekTanimlama", 0,
         Open<CLabParamOrnekTanimlama>},
        {ID_CIHAZ_AYARLARI, K::kDialog, "Cihaz Ayarları", "CLabCihazTanimlama", 0, Open<CLabCihazTanimlama>},
        {ID_KALITE_KONTROL, K::kDialog, "Kalite Kontrol Sonuçları", "CLabKaliteKontrol", 0, Open<CLabKaliteKontrol>},
        {ID_KALITE_KONTROL_REFERANS, K::kDialog, "Kalite Kontrol Mean ve SD Değerleri", "CLabKaliteKontrolReferans", 0,
         Open<CLabKaliteKontrolReferans>},
        {ID_KALITE_KONTROL_GRAFIK, K::kDialog, "Levey Jennings (LJ)", "CLabKaliteKontrolGrafik", 0,
         Open<CLabKaliteKontrolGrafik>},
        // "Fatura"
        {ID_FATURA_TAKIP, K::kView, "Fatura Takip", "FATURATAKIP", 0, nullptr},
        {ID_FATURA_RAPORLARI, K::kDialog, "Fatura Raporları", "CFaturaSorgulama", 0, Open<CFaturaSorgulama>},
        {ID_KURUM_FIYAT_LISTESI, K::kMexor, "Kurum Fiyat Listesi", "FiyatListesi", 0, nullptr},
        {ID_FATURA_LAB_SORGULAMA, K::kDialog, "Fatura Edilmiş Lab Sorgulama", "CFaturaLabSorgulama", 0,
         Open<CFaturaLabSorgulama>},
        // the bundles and their tracking: no menu item, held to their rights all the same
        {ID_KURUM_BALYA, K::kView, "Kurum Balya Oluşturma", "BALYA", 0, nullptr},
        {ID_DOKTOR_BALYA, K::kView, "Doktor Balya Oluşturma", "Doktor Balya", 0, nullptr},
        {ID_BALYA_TAKIP, K::kMexor, "Balya Takip", "BalyaTakip", 0, nullptr},
        {ID_FATURA_ELDEN, K::kMexor, "Elden Fatura Girişi", "FaturaElden", 0, nullptr},
        // "Müdürlük İşlemleri"
        {ID_PERSONEL_TAKIP, K::kDialog, "Personel Takip", "CPersonelTanimlama", 0, Pending},
        {ID_PERSONEL_UNVAN_DAGILIMI, K::kDialog, "Personel Ünvana Göre Dağılımı", "CPersonelRapor", 0, Pending},
        {ID_PERSONEL_IZIN_RAPOR, K::kDialog, "Personel İzin ve Rapor Girişleri", "CPersonelIizinGirisleri", 0, Pending},
        {ID_EVRAK_TAKIP, K::kNothing, "Evrak Takip", "", 0, nullptr},
        {ID_YESILKART_GOZLUK, K::kNothing, "Yeşilkart Gözlük Defteri", "", 0, nullptr},
        {ID_MEDIKAL_MALZEME, K::kNothing, "Medikal Malzeme Takip", "", 0, nullptr},
        {ID_MESAJ_GONDERME, K::kDialog, "Mesaj Gönderme", "CMesajListesi", 0, Open<CMesajListesi>},
        {ID_PERSONEL_OZEL, K::kDialog, "Personel Özel", "CPersonelOzelListe", 0, Pending},
        {ID_PERSONEL_OZEL_RAPOR, K::kDialog, "Personel Özel Rapor", "CPersonelOzelRapor", 0, Pending},
        {ID_PERSONEL_RAPOR_OZEL, K::kDialog, "Personel Özel Ünvanlara Dağılım", "CPersonelRaporOzel", 0, Pending},
        // "Ayniyat-Anbar"
        {ID_AYNIYAT_TAKIP, K::kNothing, "Ayniyat Takip", "", 0, nullptr},
        {ID_STOK_FISLERI, K::kNothing, "Stok Fişleri", "", 0, nullptr},
        {ID_STOK_DURUM_RAPORU, K::kNothing, "Stok Durum Raporu", "", 0, nullptr},
        // "Raporlar"
        {ID_MUAYENE_DAGILIMLARI, K::kDialog, "Muayene Dağılımları", "CRaporMuayeneDagilim", 0, Pending},
        {ID_HIZMET_DAGILIMLARI, K::kDialog, "Hizmet Dağılımları", "CRaporHizmetDagilim", 0, Pending},
        {ID_DOKTOR_MESAI_ANALIZI, K::kDialog, "Doktor Mesai Analizi", "CRaporDoktorMesaiAnalizi", 0, Pending},
        {ID_DOKTOR_HASTA_ISTATISTIGI, K::kDialog, "Doktor ve Hasta İstatiği", "CRaporDoktorHastaIstatistigi", 0,
         Pending},
        {ID_RAPOR_LAB_HIZMET, K::kDialog, "Laboratuar Hizmet Dağılım", "CRaporLabHizmetDagilim", 0, Pending},
        {ID_ETF_DAGILIM, K::kDialog, "Etf Dağılım", "CRaporEtfDagilim", 0, Pending},
        {ID_YAS_GRUPLARI, K::kDialog, "Yaş Gruplarına Dağılım", "CRaporHastaYasGruplari", 0, Pending},
        // "Mesajlar"
        {ID_MESAJLARIM, K::kNothing, "Mesajlarım", "", 0, nullptr},
        // "Sistem Operatörü"
        {ID_GRUP_YETKILERI, K::kView, "Grup ve Kullanıcı Yetkileri", "Grup Yetkileri", 0, nullptr},
        {ID_SIFRE_DEGISTIRME, K::kDialog, "Şifre Değiştirme", "COperSifreDegistir", 0, Open<COperSifreDegistir>},
        {ID_PRATIK_TETKIK_GRUP, K::kDialog, "Pratik Tetkik Grup Tanımlama", "COperPratikTetkikGrup", 0,
         Open<COperPratikTetkikGrup>},
        {ID_HIZMET_TANIMLAMA, K::kDialog, "Hizmet Tanımlama", "COperHizmetTanimlama", 0, Open<COperHizmetTanimlama>},
        {ID_DOKTOR_TANIMLAMA, K::kDialog, "Doktor Tanımlama", "COperPersonelTnml", 0, Open<COperPersonelTnml>},
        {ID_ANLASMALI_KURUMLAR, K::kView, "Anlaşmalı Kurumlar", "ANLASMALIKURUM", 0, nullptr},
        {ID_GENEL_PARAMETRELER, K::kMexor, "Genel Parametreler", "GenelParametreler", 0, nullptr},
        {ID_SAGLIK_OCAKLARI, K::kMexor, "Sağlık Ocakları Tanımlama", "SaglikOcaklari", 0, nullptr},
        {ID_SQL_EXECUTE, K::kMexor, "Sql Execute", "ExecuteSql", 0, nullptr},
        {ID_HASTA_BIRLESTIR, K::kDialog, "Hasta Birleştir", "COperHastaBirlestir", 0, Open<COperHastaBirlestir>},
        {ID_PORT_TIPI, K::kDialog, "Port Tipi Ayarlanması", "CPortTipi", 0, Open<CPortTipi>},
        {ID_VERI_AKTARIM_DURUMU, K::kDialog, "Veri Aktarım Durumu", "CVeriAktarimDurumu", 0, Open<CVeriAktarimDurumu>},
        // "Database İşlemleri"
        {ID_DATABASE_KARSILASTIR, K::kDatabase, "Database Karşılaştır", "STRIPT", 0, nullptr},
        {ID_SAGLIK_OCAGI_SERVER, K::kDatabase, "Sağlık Ocağı Server Oluşturma", "SaglikOcagiServer", 0, nullptr},
    };
    return kCommands;
}

const CMainFrame::Command* CMainFrame::FindCommand(UINT id) {
    for (const Command& c : Commands())
        if (c.id == id) return &c;
    return nullptr;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const Command* c = nCode == CN_COMMAND ? FindCommand(nID) : nullptr;
    if (!c) return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    const CSessionContext& session = TheMexorApp().m_Session;
    // A command the user's rights do not allow (posted by hand, or of a
    // pruned item) opens nothing and shows as disabled.
    if (!MayUseCommand(session, nID)) return pHandlerInfo ? FALSE : TRUE;
    if (pHandlerInfo) return TRUE;
    switch (c->kind) {
    case kDialog: c->open(*c); break;
    case kView: TheMexorApp().OpenViewByName(c->target); break;
    case kMexor: CFnkDll::FormCagir(c->target, nullptr); break;
    case kZeza: CFnkDll::ZezaFormCagir(c->target, nullptr); break;
    case kDatabase: CFnkDll::DatabaseFormCagir(c->target, nullptr); break;
    case kNothing: break;
    }
    return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    // While Ctrl is held the window's keys, clicks and commands do nothing.
    // Timers and paint pass: swallowing them would stop the ticks and ask
    // for the same paint again and again.
    if (GetKeyState(VK_CONTROL) < 0) return pMsg->message != WM_TIMER && pMsg->message != WM_PAINT;
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
    const CSessionContext& session = TheMexorApp().m_Session;
    // before the login the frame's own title, afterwards always the session's
    if (session.UserName.IsEmpty()) return CMDIFrameWnd::OnUpdateFrameTitle(bAddToTitle);
    CString title;
    title.Format("%s - %s", session.BIRIM_ADI.GetString(), session.UserName.GetString());
    SetWindowText(title);
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    if (!CMDIFrameWnd::OnCreateClient(lpcs, pContext)) return FALSE;
    return m_wndClient.SubclassWindow(m_hWndMDIClient);
}

void CMainFrame::OnTimer(UINT_PTR) {
    KillTimer(kMessageTimer);
    if (!m_pMesajKontrol) {
        m_pMesajKontrol = new CMesajKontrol(this);
        if (!m_pMesajKontrol->Create(CMesajKontrol::IDD, this)) {
            delete m_pMesajKontrol;
            m_pMesajKontrol = nullptr;
            RestartMessageTimer();
            return;
        }
    }
    CheckUnread();
}

void CMainFrame::CheckUnread() {
    // 1.
    KillTimer(kMessageTimer);
    const int count = m_pMesajKontrol ? m_pMesajKontrol->CountUnread(TheMexorApp().m_Session.UserName) : 0;
    // 2. A count that could not be read is asked again later.
    if (count <= 0) {
        RestartMessageTimer();
        return;
    }
    // 3. The main timer stays stopped while the notice is up.
    m_pMesajKontrol->Rise(count);
}

void CMainFrame::RestartMessageTimer() { SetTimer(kMessageTimer, kMessageTimerMs, nullptr); }

void CMainFrame::OnDestroy() {
    CMDIFrameWnd::OnDestroy();
    if (m_pMesajKontrol) {
        m_pMesajKontrol->DestroyWindow();
        delete m_pMesajKontrol;
        m_pMesajKontrol = nullptr;
    }
}
