#pragma once
// The argument record of VelkorDll's form "Secim", owned by the caller: what
// to offer going in, the chosen row's ID and ACIKLAMA coming back.
#include "platform/base/AfxBase.h"

class CGenelSecimParam {
public:
    DWORD m_dwReserved = 0;  // the record's first word; the screen does not read it
    CString m_strAciklama;   // out: ACIKLAMA of the chosen row
    CString m_strCaption;    // in: the window caption; empty keeps "Genel Seçim"
    int m_nId = 0;           // out: ID of the chosen row
    int m_bDirect = 0;       // in: not 0 runs the query every time, 0 uses VelkorDll's table cache
    CString m_strSql;        // in: the query; its result carries the columns ID and ACIKLAMA
};
