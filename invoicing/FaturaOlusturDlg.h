#pragma once
// Batch invoices ("Fatura Oluştur"): the invoices of a period made in one
// step by the database's procedure FATURA_OLUSTUR, inside a transaction of
// this dialog's connection; what it makes is the procedure's matter.
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"
#include "platform/afx/Dialog.h"

class CFaturaOlusturDlg : public CDialogEx {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FATURA_OLUSTUR };
    explicit CFaturaOlusturDlg(CWnd* pParent = nullptr);

    COleDateTime m_Tarih1, m_Tarih2;

    // The call for the period: the start at 00:00:00, the end at 23:59:59.
    static CString CallSql(const COleDateTime& start, const COleDateTime& end);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet": the dialog stays open whatever came of the call.
    void OnOK() override;

    CAdoCtrl m_Ado;
};
