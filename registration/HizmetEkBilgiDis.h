#pragma once
// The teeth a dental service is given on: one check box per tooth position
// 0 to 31, a quadrant at a time; at least one must be chosen.
#include "controls/FDialog.h"
#include "controls/FStatic.h"
#include "resource.h"

class CHizmetEkBilgiDis : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_HIZMET_EK_BILGI_DIS };
    // Positions 0-7 upper right, 8-15 upper left, 16-23 lower left, 24-31
    // lower right, each quadrant's tooth 1 to 8 from the middle outwards.
    static constexpr int kTeeth = 32;
    static const UINT kCheckIds[kTeeth];

    explicit CHizmetEkBilgiDis(CWnd* pParent = nullptr);

    CFStatic m_Baslik;
    CString m_strBaslik;          // the service's name
    CDWordArray m_GivenTeeth;     // in: checked on opening (others ignored)
    CDWordArray m_ChosenTeeth;    // out on OK: the checked positions, ascending

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // "Tümünü Seç" of each quadrant checks its eight teeth; it clears none.
    void OnUstSagTumu() { CheckQuadrant(0); }
    void OnUstSolTumu() { CheckQuadrant(1); }
    void OnAltSolTumu() { CheckQuadrant(2); }
    void OnAltSagTumu() { CheckQuadrant(3); }

private:
    void CheckQuadrant(int quadrant);
};

// MexorDLL's FormCagir under "HizmetEkBilgiDis": the caption and the tooth
// numbers in, the record's numbers emptied; on OK the chosen ones appended.
// TRUE on OK.
BOOL FormHizmetEkBilgiDis(void* arg);
