#include "SablonSec.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"

void CSablonSec::SaveTemplate(LPCTSTR type, LPCTSTR text) {
    // Without a query object there is no connection to save on.
    if (!m_pAdo) return;
    CString name = "Şablon Adını Giriniz";
    if (!CDllVelkor::FormCagir("Aciklama", &name)) return;
    CExecSql exec(m_pAdo);
    exec.SetValue("SABLON_TIP", type);
    exec.SetValue("USERNAME", CDllVelkor::GetUsername());
    exec.SetValue("ACIKLAMA", text);
    exec.SetValue("SABLON_ADI", name);
    exec.ExecuteInsert("SABLON_ACIKLAMA");
}

BOOL CSablonSec::SelectTemplate(LPCTSTR type, CString* out) {
    CString text = type;
    if (!CDllVelkor::FormCagir("SablonSec", &text)) return FALSE;
    if (out) *out = text;
    return TRUE;
}
