#pragma once
// The Levey-Jennings chart of one control material (analyser, batch, level)
// for a test or a sub-group: the mean and the SD lines of its target, one
// point per result coloured by how far it lies, a line through them in date
// order and a tip per point; beside it the corrective action (DÖF) text of a
// result. The chart is drawn on an owner-drawn static at every paint.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "platform/gdi/Gdi.h"
#include "resource.h"

class CLabKaliteKontrolGrafik : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_KALITE_KONTROL_GRAFIK };
    explicit CLabKaliteKontrolGrafik(CWnd* pParent = nullptr);
    ~CLabKaliteKontrolGrafik() override;

    // One drawn result, remade at every drawing.
    class CBulgu : public CObject {
    public:
        ~CBulgu() override {}
        CString m_strBulgu;
        CString m_strBirim;
        CString m_strDof;
        COleDateTime m_Tarih;
        CRect m_Rect;  // the point's square, in the chart's coordinates
        int m_nId = 0;
        int m_nRenk = 1;
        int m_nX = 0;
        int m_nY = 0;
    };

    // The chart's arithmetic. A typed number, a decimal comma as a point;
    // 0 for a text that is no number.
    static double ReadNumber(CString text);
    // Whole days from one moment to another: rounded to the second, then cut
    // toward zero.
    static long WholeDays(const COleDateTime& from, const COleDateTime& to);
    // The point's place for mean m, SD s (above 0), line spacing r; both
    // kept within +-32,000.
    static int PointY(double v, double m, double s, int r);
    static int PointX(long d, long D, int w);
    // 1 red, 3 yellow within +-3 SD, 5 dark green within +-2 SD.
    static int PointColor(int y, int r);
    // The tip of a drawn result.
    static CString TipText(const CBulgu& b);

    CDateTimeCtrl m_CalismaTarih1, m_CalismaTarih2, m_GrafikTarih1, m_GrafikTarih2;
    CFListCtrl m_Malzeme, m_Seri, m_Sonuc;
    CStatic m_Grafik;
    CEdit m_edDof;
    CToolTipCtrl m_ToolTip;
    CTypedPtrList<CPtrList, CBulgu*> m_Bulgular;  // owned
    CAdoCtrl m_Ado;
    // The ranges as last taken from the pickers.
    COleDateTime m_Calisma1, m_Calisma2, m_Grafik1, m_Grafik2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The tip follows the mouse over the points; Enter also loads the materials.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Closed with the close box or Esc only.
    void OnOK() override {}
    void OnYenile();
    void OnGrafigiYenile();
    void OnMalzemeChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSeriChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSonucChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDofKaydet();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void TakeDates();
    // The selected series' results in the chart range, by TARIH.
    CString ResultsSql(int row);
    // A new chart: the result list of the selected series and the chart drawn
    // again; a chart range under a day is told once here.
    void RequestChart();
    void DrawChart(CDC* dc);
    void ClearBulgular();
    void FollowMouse(const MSG* pMsg);

    CFont m_TitleFont, m_LabelFont;
    CPen m_Pen;
    bool m_bTipShown = false;
    CString m_strTip;
};
