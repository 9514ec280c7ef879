#pragma once
// The bundles of an institution's patient files: the candidate files listed
// by many filters, added to the user's open bundle of their institution (the
// site's rules map, limit and move them), taken out again, checked one by
// one by their scanned file number, moved to another institution, priced
// again, and a bundle handed to the invoice dialog. Every change of a
// bundle runs in one transaction and takes only a file (and a bundle) still
// in the state the list showed.
//
// The doctor's bundles (CBalyaFormDoktorView) are the same screen with
// another query, another bundle and a few other answers: the differences
// are the virtual members below.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"
#include "platform/afx/FormView.h"
#include <vector>

class CSessionContext;

class CBalyaFormView : public CFormView {
    DECLARE_DYNCREATE(CBalyaFormView)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_BALYA_FORM };
    CBalyaFormView();
    ~CBalyaFormView() override;

    void OnInitialUpdate() override;
    // Enter anywhere runs "Kontrol Et", then goes on as it would.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The filters.
    CFComboBox m_AnaKurum;      // ANA_KURUM_ID
    CFComboBox m_Sozlesme;      // a contract name for the contract filter
    CFComboBox m_Doktor;        // PERSONEL_ID
    CFComboBox m_SaglikOcagi;   // the unit code as the item's text data
    CFComboBox m_Kullanici;     // the user name as the item's text
    int m_nKurumId = 0;         // the institution of "Kurum"; 0 none
    int m_nFaturaNo = 0;
    int m_nBalyaNo = 0;
    int m_nToplamSatir = 0;
    int m_bBalyaTarih = 0, m_bFormTarih = 0;
    COleDateTime m_BalyaTarih1, m_BalyaTarih2, m_FormTarih1, m_FormTarih2;
    int m_bBalyali = 0, m_bBalyasiz = 0;
    int m_bFaturali = 0, m_bFaturasiz = 0;
    int m_bSadeceMuayene = 0, m_bMuayeneVeDiger = 0;
    int m_bSosyalGuvencesiz = 0;
    // The scanned number and the scan's mode: 0 "Sadece Kontrol Et", 1 "Balya Oluştur".
    int m_nFormNo = 0;
    int m_nKontrolModu = 0;

    CFListCtrl m_List;
    CAdoCtrl m_Ado;

    void OnGoster();
    void OnBalyayaEkle();
    void OnBalyadanCikart();
    void OnFaturaOlustur();
    void OnFaturaDetay();
    void OnKontrolEt();
    void OnKurumDegistir();
    void OnFiyatDuzenle();
    void OnHastaBilgisi();
    void OnFormDetay();
    void OnTemizle();
    void OnCik();
    void OnProvizyonAl();

protected:
    explicit CBalyaFormView(UINT nIDTemplate);
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChangeKurum();
    void OnSetFocusFormNo();
    void OnBalyaTarihKontrol();
    void OnFormTarihKontrol();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    // --- what the doctor's twin does otherwise
    virtual void AddColumns();
    virtual void FillFilters();
    // Whether the file-date pickers wait for their box when the screen opens.
    virtual BOOL FileDatesStartDisabled() const { return TRUE; }
    // The candidate query up to its conditions: TOP (0: none), the table
    // hints of the files and the bundles (empty: none), and its own first
    // condition (the where part's start).
    virtual CString CandidateQuery(int top, const CString& fileHint, const CString& bundleHint) const;
    // The conditions of the screen's own filters, each with AND, that the
    // doctor's screen does not have, in their place in the chain.
    virtual CString MainInstitutionConditions();
    virtual CString InstitutionConditions() const;
    virtual CString ContractConditions();
    // The service left out of the active lines (0: none).
    virtual int ExcludedService() const { return 0; }
    // Adds the row's file to a bundle; FALSE when it was not added.
    virtual BOOL AddFile(int row);
    // After the file's institution changed, inside its transaction.
    virtual BOOL AfterInstitutionChanged(int formId, const CString& unit);
    // Whether adding a file found in a bundle says so ("Balyaya Eklenmiş").
    virtual BOOL SaysAlreadyBundled() const { return TRUE; }
    virtual char InvoiceKind() const { return 'K'; }
    // Whether "Fatura Detay" re-reads the bundle's rows after its invoice
    // was cancelled there.
    virtual BOOL RereadsAfterCancel() const { return TRUE; }

    // --- shared by both screens
    const CSessionContext* Session() const;
    CString UserName() const;
    // The query of one file by its key, for a row read again (any state) or
    // a scan (only a file the list could show).
    CString FileQuery(int formId, const CString& unit, BOOL asListed) const;
    // The where part of "Göster" after the query's own start.
    CString FilterConditions(CString& fileHint, CString& bundleHint);
    CString ActiveLineCondition() const;
    // The bundle's files counted up in one statement with the file's own
    // move into the bundle; both take only what is as the list showed it.
    // FALSE, rolled back and told, when either finds nothing.
    BOOL PutIntoBundle(class CExecSql& exec, int formId, const CString& unit, int bundle);
    // Rewrites the row from the database; FALSE when the file is not found.
    BOOL RereadRow(int row);
    std::vector<int> SelectedRows();
    void ShowTotals();
    void ShowCount();
    void SetKurumText(const CString& text);
    int RowInt(int row, const char* field);
    CString RowText(int row, const char* field);

private:
    // Set while the screen writes "Kurum" itself.
    BOOL m_bWritingKurum = FALSE;
};
