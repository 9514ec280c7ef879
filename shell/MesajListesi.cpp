/*
 * Lists the bulk messages whose BASLAMA_TARIHI falls in the chosen period and opens them in
 * CMesajlasma. Opening the dialog sets both dates to today and runs the same query as the show
 * button. The hidden ID column links a row to its message, and id 0 stands for a new one.
 */
#include "MesajListesi.h"
#include "Mesajlasma.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CMesajListesi, CFDialog)
ON_BN_CLICKED(IDC_MESAJ_GOSTER, OnGoster)
ON_BN_CLICKED(IDC_MESAJ_DETAY, OnDetay)
ON_BN_CLICKED(IDC_MESAJ_YENI, OnYeni)
ON_NOTIFY(NM_DBLCLK, IDC_MESAJ_LIST, OnDblClk)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CMesajListesi::CMesajListesi(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CMesajListesi::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MESAJ_TARIH_BAS, m_dtBas);
    DDX_Control(pDX, IDC_MESAJ_TARIH_SON, m_dtSon);
    DDX_Control(pDX, IDC_MESAJ_LIST, m_List);
}

BOOL CMesajListesi::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the controls used below.
    CFDialog::OnInitDialog();
    // 1.
    m_List.AddColumn("ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("BASLAMA_TARIHI", "Tarih", "", LVCFMT_LEFT, 100, VT_DATE, 0);
    m_List.AddColumn("MESAJ_USER", "M.Gönderen", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("MESAJ", "Mesaj", "", LVCFMT_LEFT, 350, VT_BSTR, 0);
    m_List.m_AltRowColors.RemoveAll();
    m_List.m_AltRowColors.Add(11);
    m_List.m_AltRowColors.Add(9);
    m_List.SetGridLines(12);
    COleDateTime today;
    // The server's date fits the stored dates even when this computer's clock is off.
    GetServerDate(today);
    m_dtBas.SetTime(today);
    m_dtSon.SetTime(today);
    OnGoster();
    return TRUE;
}

CString CMesajListesi::ListSql(const COleDateTime& first, const COleDateTime& last) {
    CString sql;
    sql.Format("SELECT ID, BASLAMA_TARIHI, MESAJ_USER, MESAJ FROM TOPLU_MESAJ (NOLOCK) "
               "WHERE BASLAMA_TARIHI >= %s AND BASLAMA_TARIHI <= %s",
               SqlDayStart(first).GetString(), SqlDayEnd(last).GetString());
    return sql;
}

void CMesajListesi::OnGoster() {
    // 2.
    COleDateTime first, last;
    m_dtBas.GetTime(first);
    m_dtSon.GetTime(last);
    m_List.Refresh(ListSql(first, last), &m_Ado, TRUE);
}

void CMesajListesi::OnDetay() {
    // 3.
    const int row = m_List.GetSelectedItem();
    // Without a selected row, as after a double click on empty space, nothing opens.
    if (row < 0) return;
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    OpenMessage(id);
}

void CMesajListesi::OnDblClk(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnDetay();
}

void CMesajListesi::OnYeni() { OpenMessage(0); }

void CMesajListesi::OpenMessage(int id) {
    CMesajlasma dlg;
    // Set before DoModal, since the editor loads its message in OnInitDialog.
    dlg.m_nMesajId = id;
    dlg.DoModal();
}

void CMesajListesi::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Windows sends the drawing request of an owner-drawn list to its parent, so it is passed on
    // to the list here.
    if (nIDCtl == IDC_MESAJ_LIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
