#pragma once
// A static control that draws a line chart of values over a span of hours:
// twelve value rows around a normal band, the band's grid lines marked by
// their pens, the rows' values on a blue strip at the left, and a title.
#include "platform/afx/Controls.h"
#include "platform/base/DateTime.h"
#include "platform/gdi/Gdi.h"

class CFChartStatic : public CStatic {
    DECLARE_MESSAGE_MAP()
public:
    class CValue : public CObject {
    public:
        int x = 0;  // logical units
        int y = 0;
        CString label;  // kept, not drawn
    };

    CFChartStatic();
    ~CFChartStatic() override;

    void AddValue(int hour, double value, CString label);
    void RemoveAllValues();

    int m_nHeightUnits = 2400;
    int m_nWidthUnits = 1800;  // hours x 75
    int m_nRowsAbove = 7;
    int m_nRowsBelow = 5;
    CString m_strTitle;
    COleDateTime m_Start;
    COleDateTime m_End;
    double m_dHours = 24;
    CString m_strBandLow = "35.5";
    CString m_strBandHigh = "37.5";
    CPen m_Pen1, m_Pen2, m_Pen3, m_Pen4, m_Pen5;
    CTypedPtrList<CPtrList, CValue*> m_Values;  // owned

protected:
    void OnPaint();
    // The axis length from the start and end: whole hours, and its units.
    void UpdateHours();
};
