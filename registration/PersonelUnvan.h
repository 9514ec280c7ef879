#pragma once
// The titles of the staff (PERSONEL_UNVAN2) with their place in lists
// (SIRANO), in that order; a title no employee holds can be deleted.
#include "PersonelTanim.h"

class CPersonelUnvan : public CPersonelTanim {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_PERSONEL_UNVAN };
    explicit CPersonelUnvan(CWnd* pParent = nullptr);

    int m_nSiraNo = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void AddMoreColumns() override;
    void ShowMore(int row) override;
    void SetMoreValues(CExecSql& exec) override;
    void OnSil();
};

// MexorDLL's FormCagir under "PersonelUnvan": TRUE on OK, which the screen
// never gives.
BOOL FormPersonelUnvan(void* arg);
