#pragma once
// A bar graph as callers hand it to the graph views of VelkorDll and
// MexorDLL: a title and series of counts, one per point, with the labels of
// points, groups and the legend. The view draws it on a fixed layout of
// 1150 x 470 and replaces it by its summary on a double click.
#include "platform/base/AfxBase.h"

class CDC;

class CSeri : public CObject {
public:
    CSeri() {}
    ~CSeri() override {}
    CString m_strName;           // the legend's
    CDWordArray m_Values;        // one per point, read as signed counts
    CStringArray m_PointLabels;  // one per point
};

class CGrafik : public CObject {
public:
    CGrafik() {}
    ~CGrafik() override {
        while (!m_Series.IsEmpty()) delete m_Series.RemoveHead();
    }
    CGrafik(const CGrafik&) = delete;
    CGrafik& operator=(const CGrafik&) = delete;

    CString m_strTitle;
    CString m_strSummaryTitle;
    CString m_strSummarySeriesName;
    CStringArray m_GroupLabels;
    CTypedPtrList<CPtrList, CSeri*> m_Series;  // in drawing order; owned
};

// The graph on the context in the view's layout (logical units, y down).
void DrawGrafik(CDC* dc, CGrafik* graph, const RECT& client);
// The graph's summary: one bar per series, its total, labelled with the
// series' name, under the old summary title. The caller owns both graphs.
CGrafik* SummarizeGrafik(const CGrafik& graph);
// The axis step for the largest value: the last of 1, 2, 5, ... 50000 not
// above max / 6, and 1 when even the first is.
int GrafikStep(int max);
