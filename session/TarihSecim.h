#pragma once
// The date-and-time choice: the day from one picker, the time of day from the
// other. A start without a date (year 1899) takes the database server's time.
#include "controls/FDialog.h"
#include "resource.h"

class CTarihSecim : public CFDialog {
public:
    enum { IDD = IDD_TARIH_SECIM };
    explicit CTarihSecim(CWnd* pParent = nullptr);

    COleDateTime m_Tarih;      // picker 9007; on OK the chosen date-time
    COleDateTime m_Saat;       // picker 9005
    COleDateTime m_Baslangic;  // the starting value

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
