/*
 * Loads the shared sub-parameter table, copies one test's run of it into a sample's rows, and
 * reads typed numbers. InsertSubParameters relies on the order SubParameterTable asks for: rows
 * sorted by department and test let it stop at the end of the run.
 */
#include "SampleRows.h"
#include "data/AdoCtrl.h"
#include "data/ExecSql.h"
#include "data/Table.h"
#include "shell/MEXORApp.h"

#include <climits>

namespace lab_samples {
CTable& SubParameterTable(CAdoCtrl* query) {
    CTable& table = TheMexorApp().m_LabAltGrupTable;
    table.Load("SELECT SERVIS_ID, HIZMET_KOD_ID, ALT_GRUP_ID FROM LAB_HASHIZ_ALTGRUP (NOLOCK) "
               "WHERE ISNULL(IPTAL_FLG, 0) = 0 ORDER BY SERVIS_ID, HIZMET_KOD_ID, SIRA",
               query);
    return table;
}

BOOL InsertSubParameters(CExecSql& exec, CTable& table, int ornekId, int hizmetId, int servisId,
                         const CString& birimKod) {
    // Stays false when the table has no row for the test; the walk then reaches the end and
    // returns TRUE with nothing inserted.
    bool matched = false;
    for (POSITION pos = table.GetHeadPosition(); pos;) {
        POSITION row = pos;
        table.GetNext(pos);
        int servis = 0, hizmet = 0, altGrup = 0;
        table.GetItem(row, 0, servis);
        table.GetItem(row, 1, hizmet);
        table.GetItem(row, 2, altGrup);
        if (hizmet != hizmetId || servis != servisId) {
            // the run is contiguous: the first row after it ends the walk
            if (matched) break;
            continue;
        }
        matched = true;
        exec.SetValue("ORNEK_ID", ornekId);
        exec.SetValue("HIZMET_ID", hizmetId);
        exec.SetValue("ALT_GRUP_ID", altGrup);
        exec.SetValue("BIRIM_KOD", birimKod);
        if (!exec.ExecuteInsert("LAB_ORNEKLERI_ALTGRUP")) return FALSE;
    }
    return TRUE;
}

long long ReadNumber(const CString& text) {
    const char* p = text.GetString();
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    // The sign is compared first, then stepped over.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const int digit = *p - '0';
        // Tested before multiplying, so the product cannot overflow: after 922337203685477580 a
        // digit 7 still fits, an 8 saturates.
        if (value > (LLONG_MAX - digit) / 10) {
            value = LLONG_MAX;
            break;
        }
        value = value * 10 + digit;
    }
    // "-12abc" gives -12; a saturated negative is -LLONG_MAX, which negation can reach without
    // overflow.
    return negative ? -value : value;
}
}  // namespace lab_samples
