// Approval, rerun and the derived values of the general result entry: the
// row check (flags, panic values, HbA1c, eGFR, ELISA), approving and
// unapproving rows, rerun with its relay event, the PSA ratio and deleting a
// test row. All of it works on the dialog's grid and its query object.
#include "LabOrnekTakipGenel.h"
#include "data/ExecSql.h"
#include "data/FnkDll.h"
#include "data/GlobalHelpers.h"
#include "data/Hizmet.h"
#include "data/Relay.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Both codes are compared as text with the row's KOD_TEXT in CheckRow, where they choose the
// derived result to compute. The two PSA codes are members of the dialog instead.
const char kOnyHbA1cCode[] = "901460";
const char kOnyCreatinineCode[] = "902210";
// Both panic texts begin with a line break and take the test name for %s. CheckRow returns them
// filled in and shows nothing itself.
const char kOnyPanicMax[] = "\n*%s Tetkik Panik Maximum Değerinden Yüksek";
const char kOnyPanicMin[] = "\n*%s Tetkik Panik Minimum Değerinden Düşük";
const char kOnyIfcc[] = "IFFCC (SI) = %d mmol/mol";
const char kOnyNotTaken[] = "Alındı ve Teslim Alındı Yapınız";
const char kOnyCulture[] = "Lütfen Kültür Testlerini Kültür Sayfasından Onaylayınız";
const char kOnyNegative[] = "DİKKAT EKSİ DEĞER ONAYLIYORSUNUZ. DEVAM EDEMEZSİNİZ";
const char kOnyInRerun[] = "Test Rerundayken Onaylıyamazsınız.Önce Rerundan Çıkartınız";
const char kOnyNoAnalyserResult[] = "Daha Önce Cihazdan Sonuç Aktarılmadığı İçin Test Rerun Veremezsiniz.";
const char kOnyPsaRatio[] = "FREE PSA / TOTAL PSA = %.2f";
const char kOnySelectRow[] = "Satırı Seçiniz";
const char kOnyConfirmDelete[] = "Silmek İstediğinizden Emin misiniz";
const char kOnySelectTest[] = "Lütfen Tetkik Satırını Seçiniz";
const char kOnyApprovedNoDelete[] = "Satır Onaylanmış. Silemezsiniz";
const char kOnyCancelLine[] = "Hasta Dosyasından da İptal Etmek İster misiniz";
// CheckRow looks the columns up by these names, so an alias changed here must change there too.
// The order by ID matters: the first rule that fits the value wins.
const char kOnyElisaRules[] = "SELECT ID, HIZMET_ID, MIN = CONVERT(FLOAT, MIN), MAX = CONVERT(FLOAT, MAX), MIN_DAHIL, MAX_DAHIL, SONUC "
                              "FROM LAB_ELISA_POZITIF_NEGATIF (NOLOCK) "
                              "ORDER BY ID";

CString OnyText(CFListCtrl& grid, int row, const char* field) {
    CString v;
    grid.GetItemValue(row, CString(field), v);
    return v;
}
int OnyInt(CFListCtrl& grid, int row, const char* field) {
    int v = 0;
    grid.GetItemValue(row, CString(field), v);
    return v;
}
void OnySet(CFListCtrl& grid, int row, const char* field, const CString& value) {
    grid.SetItemText(row, CString(field), value);
}
void OnySetDate(CFListCtrl& grid, int row, const char* field, COleDateTime value) {
    grid.SetItemText(row, grid.FindColumn(field), value);
}
COleDateTime OnyNullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

// The result as a number: the comma is the decimal point, and everything but
// the digits and the point goes ("<5" is 5, "-3" is 3).
CString OnyNumericForm(CString text) {
    // Text without a digit or point gives an empty string, which CheckRow takes as "no value" and
    // so skips the limits and the ELISA rules. "12,5 mg" becomes "12.5".
    text.Replace(",", ".");
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == '.') out += c;
    }
    return out;
}
// The value text a derived result is computed from: the result without its
// comparison signs and blanks.
CString OnyValueText(CString text) {
    // Unlike OnyNumericForm this keeps a minus sign and any letters: "<6,5" becomes "6.5", but
    // "-3" stays "-3" and then fails the v > 0 tests in CheckRow.
    text.Replace(",", ".");
    text.Remove('<');
    text.Remove('>');
    text.Trim();
    return text;
}
double OnyNumber(const CString& text) { return atof(text); }

// The inclusive flag comes from the rule row: 1 lets the bound itself count, 0 does not. Any other
// value makes the test false, so a rule without a usable flag matches nothing. OnyUpperBound works
// the same way.
bool OnyLowerBound(double value, double bound, int inclusive) {
    if (inclusive == 1) return value >= bound;
    if (inclusive == 0) return value > bound;
    return false;
}
bool OnyUpperBound(double value, double bound, int inclusive) {
    if (inclusive == 1) return value <= bound;
    if (inclusive == 0) return value < bound;
    return false;
}

CString OnyUserName() {
    // GetMember is asked by name and the cast checks no type at run time, so the member "UserName"
    // has to be a CString. A null pointer gives an empty name.
    const auto* user = static_cast<const CString*>(CFnkDll::GetMember("UserName"));
    return user ? *user : CString();
}
}  // namespace

// ---- the row check ----------------------------------------------------------------

CString CLabOrnekTakipGenel::CheckRow(int nRow, int nCol) {
    // Works on the grid alone and saves nothing. It reads the row, fills BULGUTEXT with a derived
    // result where there is one, then sets HLAYAR, PANIK and the colours from the limits. The
    // returned text is empty unless the value is a panic value. nCol is the column just edited, or
    // -1 for the row as a whole.
    CFListCtrl& g = m_Grid;
    if (nRow < 0 || nRow >= g.GetItemCount()) return CString();
    // 1.
    const CString bulgu = OnyText(g, nRow, "BULGU");
    CString minimum = OnyText(g, nRow, "MINIMUM"), maximum = OnyText(g, nRow, "MAXIMUM");
    CString panikMin = OnyText(g, nRow, "PANIK_MIN"), panikMax = OnyText(g, nRow, "PANIK_MAX");
    const int hizmetId = OnyInt(g, nRow, "HIZMET_ID");
    const CString aciklama = OnyText(g, nRow, "ACIKLAMA"), onaylayan = OnyText(g, nRow, "ONAYLAYAN");
    const CString kodText = OnyText(g, nRow, "KOD_TEXT"), tetkikAdi = OnyText(g, nRow, "TETKIKADI");
    // The limits need a decimal point before atof reads them: in the C locale "3,5" would be read
    // as 3.
    for (CString* limit : {&panikMin, &panikMax, &minimum, &maximum}) limit->Replace(",", ".");
    // 2.
    const bool reactive = bulgu.Find("- Reactive") >= 0 || bulgu.Find("- Positive") >= 0;
    // 3.
    const CString numeric = OnyNumericForm(bulgu);
    const double value = OnyNumber(numeric), min = OnyNumber(minimum), max = OnyNumber(maximum);
    const double pMin = OnyNumber(panikMin), pMax = OnyNumber(panikMax);
    // 4. and 5.: derived results of an unapproved value that was typed or loaded
    const int bulguCol = g.FindColumn("BULGU");
    // An approved row keeps the text it was approved with, and an edit in another column, such as
    // BULGUTEXT itself, must not be overwritten by a fresh calculation.
    if (!numeric.IsEmpty() && onaylayan.IsEmpty() && (nCol == -1 || nCol == bulguCol)) {
        const CString valueText = OnyValueText(bulgu);
        const double v = OnyNumber(valueText);
        if (kodText == kOnyHbA1cCode && v > 0) {
            CString ifcc;
            // The fraction is cut off, not rounded: 6.5 gives 6.5 * 10.93 - 23.5 = 47.545, shown
            // as 47. The cast is needed because the format takes an int.
            ifcc.Format(kOnyIfcc, (int)std::trunc(v * 10.93 - 23.5));
            OnySet(g, nRow, "BULGUTEXT", ifcc);
        } else if (kodText == kOnyCreatinineCode && v > 0) {
            CString sql;
            sql.Format("SELECT DEGER = [dbo].[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi](%s, %s)",
                       SqlText(valueText).GetString(), SqlInt(HASTA_ID).GetString());
            // A query object of its own leaves whatever m_Ado currently holds untouched. When the
            // query fails, returns no row or gives NULL or an empty value, BULGUTEXT stays as it
            // was.
            CAdoCtrl egfr;
            egfr.SetSQL(sql);
            if (egfr.Refresh() && egfr.RowCount() > 0 && !egfr.IsFieldNull("DEGER")) {
                CString deger;
                egfr.GetValue("DEGER", deger);
                if (!deger.IsEmpty()) OnySet(g, nRow, "BULGUTEXT", deger);
            }
        }
    }
    // 6. Only a value is interpreted: an empty result is no reading of 0.
    CTable& rules = TheMexorApp().m_ElisaTable;
    // The table belongs to the application object, so its rules outlast this dialog. m_AdoElisa is
    // passed for the loading, which keeps m_Ado out of it.
    rules.Load(kOnyElisaRules, &m_AdoElisa);
    if (!numeric.IsEmpty() && hizmetId > 0 && rules.GetCount() > 0) {
        const int cHizmet = rules.FindIndex("HIZMET_ID"), cMin = rules.FindIndex("MIN"), cMax = rules.FindIndex("MAX");
        const int cMinIn = rules.FindIndex("MIN_DAHIL"), cMaxIn = rules.FindIndex("MAX_DAHIL");
        const int cSonuc = rules.FindIndex("SONUC");
        for (POSITION pos = rules.GetHeadPosition(); pos;) {
            // GetNext moves pos on, so the current position is kept first for the GetItem calls.
            // Advancing at the top also lets every continue below go on to the next rule.
            const POSITION at = pos;
            rules.GetNext(pos);
            int ruleHizmet = 0, minIn = -1, maxIn = -1;
            double ruleMin = 0, ruleMax = 0;
            rules.GetItem(at, cHizmet, ruleHizmet);
            if (ruleHizmet != hizmetId) continue;
            // The text is cleared as soon as the service has a rule, before the value is tested.
            // With rules for below 0.9 and from 1.1 upwards, a value of 1.0 fits neither and
            // leaves the text empty instead of showing an earlier interpretation.
            OnySet(g, nRow, "BULGUTEXT", CString());
            rules.GetItem(at, cMin, ruleMin);
            rules.GetItem(at, cMax, ruleMax);
            rules.GetItem(at, cMinIn, minIn);
            rules.GetItem(at, cMaxIn, maxIn);
            if (!OnyLowerBound(value, ruleMin, minIn) || !OnyUpperBound(value, ruleMax, maxIn)) continue;
            CString sonuc;
            rules.GetItem(at, cSonuc, sonuc);
            OnySet(g, nRow, "BULGUTEXT", sonuc);
            // Rules whose ranges overlap are settled here: the one with the lower ID is used.
            break;
        }
    }
    // 7.
    OnySet(g, nRow, "HLAYAR", CString());
    OnySet(g, nRow, "PANIK", CString());
    // A reactive or positive text counts as high even without limits. The limit check below can
    // still replace it with "L" when the number lies under the minimum.
    CString flag = reactive ? "H" : "", panic;
    // 8. Limits equal to the value do not flag it; the panic limits include it.
    if (aciklama.IsEmpty() && !numeric.IsEmpty() && !minimum.IsEmpty() && !maximum.IsEmpty()) {
        if (value > max) {
            flag = "H";
            if (!panikMax.IsEmpty() && value >= pMax) panic = "H";
        } else if (value < min) {
            flag = "L";
            OnySet(g, nRow, "HLAYAR", flag);
            if (!panikMin.IsEmpty() && value <= pMin) panic = "L";
        }
    }
    CString message;
    if (panic.IsEmpty()) {
        // 9. No flag: the cells keep the colours an earlier check gave them.
        if (flag.IsEmpty()) return CString();
        OnySet(g, nRow, "HLAYAR", flag);
        const int text = flag == "H" ? 1 : 8;
        g.SetCellColors(nRow, bulguCol, 9, text);
        g.SetCellColors(nRow, 0, 9, text);
    } else {
        // 10.
        OnySet(g, nRow, "PANIK", panic);
        OnySet(g, nRow, "HLAYAR", flag);
        g.SetCellColors(nRow, bulguCol, 1, 9);
        g.SetCellColors(nRow, 0, 1, 9);
        message.Format(panic == "H" ? kOnyPanicMax : kOnyPanicMin, tetkikAdi.GetString());
    }
    // 11.
    CString shown = bulgu;
    shown.Replace(",", ".");
    OnySet(g, nRow, "BULGU", shown);
    OnySet(g, nRow, "MINIMUM", minimum);
    OnySet(g, nRow, "MAXIMUM", maximum);
    g.RedrawItems(nRow, nRow);
    return message;
}

// ---- approval -------------------------------------------------------------------------

BOOL CLabOrnekTakipGenel::HasTakenDate(int nRow) {
    // A valid date whose m_dt is 0 is the zero day of the OLE date type, not a real date, so it
    // does not count here. The cell's text then decides.
    COleDateTime taken;
    m_Grid.GetItemValue(nRow, CString("ALINDI_TARIH"), taken);
    if (taken.GetStatus() == COleDateTime::valid && taken.m_dt != 0) return TRUE;
    return !OnyText(m_Grid, nRow, "ALINDI_TARIH").IsEmpty();
}

// A test heading has a result when one of its sub-parameters has; any other
// row by its own result or text.
BOOL CLabOrnekTakipGenel::HasResult(int nRow) {
    CFListCtrl& g = m_Grid;
    if (OnyText(g, nRow, "USTGRUP") != "E")
        return !OnyText(g, nRow, "BULGU").IsEmpty() || !OnyText(g, nRow, "BULGUTEXT").IsEmpty();
    // The sub-parameters stand directly below their heading and share its HIZMET_ID, so the scan
    // ends at the first row of another service. Sorting the grid differently would break this, and
    // IsUnsaved, ShowApproval and UnapproveRow rely on the same order.
    const int hizmetId = OnyInt(g, nRow, "HIZMET_ID");
    for (int r = nRow + 1; r < g.GetItemCount() && OnyInt(g, r, "HIZMET_ID") == hizmetId; ++r)
        if (!OnyText(g, r, "BULGU").IsEmpty() || !OnyText(g, r, "BULGUTEXT").IsEmpty()) return TRUE;
    return FALSE;
}

// A row the save refused (a negative result, a failed statement) still holds
// a result the database does not: approving it would approve the old one.
BOOL CLabOrnekTakipGenel::IsUnsaved(int nRow) {
    // Meaningful only after OnOK has run: before the save, every edited row counts as changed. For
    // a heading, one changed sub-parameter is enough to hold back the approval of the whole test.
    CFListCtrl& g = m_Grid;
    if (g.IsItemChanged(nRow)) return TRUE;
    if (OnyText(g, nRow, "USTGRUP") != "E") return FALSE;
    const int hizmetId = OnyInt(g, nRow, "HIZMET_ID");
    for (int r = nRow + 1; r < g.GetItemCount() && OnyInt(g, r, "HIZMET_ID") == hizmetId; ++r)
        if (g.IsItemChanged(r)) return TRUE;
    return FALSE;
}

// The item and its service line change together: a failure between the two
// left an approved test on an unapproved line.
BOOL CLabOrnekTakipGenel::WriteApproval(int nRow, BOOL bApprove, BOOL bEndRerun) {
    // Touches the database only; the callers update the grid after it returns TRUE, so a failure
    // leaves the row showing its former state. Each early return leaves before CommitTrans, so
    // neither table keeps half of the change.
    CFListCtrl& g = m_Grid;
    const int ornekId = OnyInt(g, nRow, "ORNEK_ID"), itemId = OnyInt(g, nRow, "ORNEKITEMID");
    const int formItemId = OnyInt(g, nRow, "FORMITEMID");
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    CString sql;
    // ONAY_TARIHI decides whether an item is approved: ToggleRerun and DeleteTestRow accept only
    // items where it is NULL. The second %s inserts the rerun reset or nothing. GetString is
    // needed because Format takes its arguments untyped, and the temporaries live until the call
    // ends.
    sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = %s, %sONAY_USER = %s WHERE ORNEK_ID = %s AND BIRIM_KOD = %s "
               "AND ORNEKITEMID = %s",
               bApprove ? "GETDATE()" : "NULL", bEndRerun ? "RERUN = 'H', " : "",
               bApprove ? SqlText(OnyUserName()).GetString() : "NULL", SqlInt(ornekId).GetString(),
               SqlText(BIRIM_KOD).GetString(), SqlInt(itemId).GetString());
    if (!exec.Execute(sql)) return FALSE;
    // An item without a service line has 0 here, and then only the item itself is updated.
    if (formItemId > 0) {
        sql.Format("UPDATE HASTA_FORM_ITEM SET ONAY_TARIH = %s WHERE FORM_ID = %s AND BIRIM_KOD = %s AND ITEM_ID = %s",
                   bApprove ? "GETDATE()" : "NULL", SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString(),
                   SqlInt(formItemId).GetString());
        if (!exec.Execute(sql)) return FALSE;
    }
    return exec.CommitTrans();
}

void CLabOrnekTakipGenel::ShowApproval(int nRow, const CString& user, const COleDateTime& when) {
    // Call it only after WriteApproval has succeeded. A single test changes one row; a heading
    // passes user and time on to all its sub-parameters, and each of these rows is locked against
    // editing.
    CFListCtrl& g = m_Grid;
    const BOOL heading = OnyText(g, nRow, "USTGRUP") == "E";
    const int hizmetId = OnyInt(g, nRow, "HIZMET_ID");
    // the sub-parameters carry no approval of their own in the database
    for (int r = nRow; r < g.GetItemCount(); ++r) {
        if (r > nRow && (!heading || OnyInt(g, r, "HIZMET_ID") != hizmetId)) break;
        OnySet(g, r, "ONAYLAYAN", user);
        OnySetDate(g, r, "ONAYTARIH", when);
        OnySet(g, r, "ONAY", CString());
        g.DisableItem(r);
        g.RedrawItems(r, r);
    }
}

void CLabOrnekTakipGenel::ApproveAll() {
    if (m_bReadOnly) return;
    CFListCtrl& g = m_Grid;
    // 1.
    OnOK();
    // Read once, for display: all rows approved in this run show the same time, while the database
    // stores its own GETDATE() for each statement.
    COleDateTime now;
    GetServerDate(now);
    const CString user = OnyUserName();
    // 2.
    if (g.GetItemCount() == 0) {
        // Acts as a click on IDC_LOG_SONRAKI. SendMessage returns only after the handler has
        // finished.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOG_SONRAKI, BN_CLICKED), 0);
        return;
    }
    BOOL culture = FALSE;
    // 3.
    for (int r = 0; r < g.GetItemCount(); ++r) {
        // This test comes before the one for the taken date, so a row in rerun without that date
        // does not stop the run.
        if (OnyText(g, r, "RERUNDEGER") == "E") continue;
        // One missing date ends the whole run, with no move to the next file. Rows approved before
        // it stay approved, because each one was committed in its own transaction.
        if (!HasTakenDate(r)) {
            AfxMessageBox(kOnyNotTaken);
            return;
        }
        // Also passes over the sub-parameters that ShowApproval has just marked together with
        // their heading.
        if (!OnyText(g, r, "ONAYLAYAN").IsEmpty()) continue;
        if (!HasResult(r)) continue;
        // Sub-parameters are approved through their heading, and a row with ORNEKITEMID 0 has no
        // item in the database to approve.
        if (OnyInt(g, r, "ALT_GRUP_ID") > 0 || OnyInt(g, r, "ORNEKITEMID") == 0) continue;
        // Culture tests are left out but do not stop the others; the notice is shown once, after
        // the loop.
        if (OnyText(g, r, "KULTUR") == "E") {
            culture = TRUE;
            continue;
        }
        if (IsUnsaved(r)) continue;
        // 4. and 5.
        if (!WriteApproval(r, TRUE, FALSE)) return;
        ShowApproval(r, user, now);
        // 6.
        const CString kod = OnyText(g, r, "KOD_TEXT");
        // Tried after either PSA test, since their order in the grid is open. If the total comes
        // first, the free result is not approved yet and nothing is written; the call after the
        // free result then writes the ratio.
        if (kod == m_strPsaTotal || kod == m_strPsaFree) WritePsaRatio();
    }
    // 7.
    if (culture) AfxMessageBox(kOnyCulture);
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOG_SONRAKI, BN_CLICKED), 0);
}

void CLabOrnekTakipGenel::ApproveRow(int nRow) {
    CFListCtrl& g = m_Grid;
    if (m_bReadOnly || nRow < 0 || nRow >= g.GetItemCount()) return;
    if (!OnyText(g, nRow, "ONAYLAYAN").IsEmpty()) return;
    // 1.
    CString bulgu = OnyText(g, nRow, "BULGU");
    bulgu.Trim();
    // Tested before the save so that the user is told why. Otherwise the row would just drop out
    // at the IsUnsaved test below.
    if (bulgu.Left(1) == "-") {
        AfxMessageBox(kOnyNegative);
        return;
    }
    // 2.
    if (OnyInt(g, nRow, "ORNEKITEMID") == 0) return;
    if (!HasTakenDate(nRow)) {
        AfxMessageBox(kOnyNotTaken);
        return;
    }
    // 3.
    OnOK();
    // Only this row, or this heading's rows, must have been saved; a refused row elsewhere in the
    // grid does not block the approval.
    if (IsUnsaved(nRow)) return;
    // 4.
    if (!HasResult(nRow)) return;
    const CString kod = OnyText(g, nRow, "KOD_TEXT");
    const BOOL psa = kod == m_strPsaTotal || kod == m_strPsaFree;
    // 5.
    if (OnyInt(g, nRow, "ALT_GRUP_ID") > 0) {
        if (psa) WritePsaRatio();
        return;
    }
    // 6.
    if (OnyText(g, nRow, "RERUNDEGER") == "E") {
        AfxMessageBox(kOnyInRerun);
        return;
    }
    // 7. and 8.
    COleDateTime now;
    GetServerDate(now);
    // The third argument sets RERUN to 'H' in the same statement as the approval. ApproveAll
    // passes FALSE there, as it skips rows in rerun.
    if (!WriteApproval(nRow, TRUE, TRUE)) return;
    ShowApproval(nRow, OnyUserName(), now);
    // 9.
    if (psa) WritePsaRatio();
}

void CLabOrnekTakipGenel::UnapproveAll() {
    if (m_bReadOnly) return;
    CFListCtrl& g = m_Grid;
    // Remembers the item unapproved last. Its sub-parameters follow it with the same ORNEK_ID and
    // ORNEKITEMID, so after item 12 the rows below with item 12 are cleared too, while those of an
    // item that was not unapproved are left alone.
    int lastSample = 0, lastItem = 0;
    for (int r = 0; r < g.GetItemCount(); ++r) {
        if (OnyText(g, r, "ONAYLAYAN").IsEmpty()) continue;
        const int ornekId = OnyInt(g, r, "ORNEK_ID"), itemId = OnyInt(g, r, "ORNEKITEMID");
        if (OnyInt(g, r, "ALT_GRUP_ID") < 1) {
            // 1.
            if (itemId <= 0) continue;
            // A failure ends the run; the rows handled before it are already committed and stay
            // unapproved.
            if (!WriteApproval(r, FALSE, FALSE)) return;
            lastSample = ornekId;
            lastItem = itemId;
        } else if (ornekId != lastSample || itemId != lastItem) {
            // 2. only the sub-parameters of the test just unapproved
            continue;
        }
        OnySet(g, r, "ONAYLAYAN", CString());
        OnySetDate(g, r, "ONAYTARIH", OnyNullDate());
        OnySet(g, r, "ONAY", CString());
        // 3. a heading row stays read-only
        if (OnyText(g, r, "HLAYAR") != "Y" && OnyInt(g, r, "SECIMLI_OLSUN") <= 0) g.EnableItem(r);
        g.RedrawItems(r, r);
    }
}

void CLabOrnekTakipGenel::UnapproveRow(int nRow) {
    CFListCtrl& g = m_Grid;
    if (m_bReadOnly || nRow < 0 || nRow >= g.GetItemCount()) return;
    // Only an approved main row can be taken back. For a sub-parameter the heading has to be used,
    // which reopens all its rows at once.
    if (OnyText(g, nRow, "ONAYLAYAN").IsEmpty() || OnyInt(g, nRow, "ORNEKITEMID") <= 0 ||
        OnyInt(g, nRow, "ALT_GRUP_ID") >= 1)
        return;
    if (!WriteApproval(nRow, FALSE, FALSE)) return;
    const BOOL heading = OnyText(g, nRow, "USTGRUP") == "E";
    const BOOL choice = OnyInt(g, nRow, "SECIMLI_OLSUN") > 0;
    const int hizmetId = OnyInt(g, nRow, "HIZMET_ID");
    for (int r = nRow; r < g.GetItemCount(); ++r) {
        if (r > nRow && (!heading || OnyInt(g, r, "HIZMET_ID") != hizmetId)) break;
        OnySet(g, r, "ONAYLAYAN", CString());
        OnySetDate(g, r, "ONAYTARIH", OnyNullDate());
        OnySet(g, r, "ONAY", CString());
        // the heading itself stays read-only; its rows follow the heading's choice flag
        if (!(heading && r == nRow) && !choice) g.EnableItem(r);
        g.RedrawItems(r, r);
    }
}

BOOL CLabOrnekTakipGenel::OnApprovalDblClk(int nRow, int nCol) {
    CFListCtrl& g = m_Grid;
    const int onay = g.FindColumn("ONAY"), rerun = g.FindColumn("RERUN");
    // FALSE leaves the double-click to the caller. From here on the result is TRUE even when
    // nothing is done, which marks the click as handled.
    if (nCol < 0 || (nCol != onay && nCol != rerun)) return FALSE;
    // a user outside the central laboratory judges no result
    if (m_bReadOnly || nRow < 0 || nRow >= g.GetItemCount()) return TRUE;
    if (nCol == rerun) {
        ToggleRerun(nRow);
        return TRUE;
    }
    // On a tube heading the click only approves, never unapproves. It runs down to the next tube
    // heading and passes the open rows to ApproveRow one by one, so each may show its own message.
    // Sub-parameters marked along with their test are skipped, as ONAYLAYAN is read afresh for
    // each row.
    if (OnyInt(g, nRow, "TUPBASLIK") == 1) {
        for (int r = nRow + 1; r < g.GetItemCount() && OnyInt(g, r, "TUPBASLIK") != 1; ++r)
            if (OnyInt(g, r, "ORNEKITEMID") != 0 && OnyText(g, r, "ONAYLAYAN").IsEmpty()) ApproveRow(r);
        return TRUE;
    }
    if (OnyText(g, nRow, "ONAYLAYAN").IsEmpty()) ApproveRow(nRow);
    else UnapproveRow(nRow);
    return TRUE;
}

// ---- rerun ----------------------------------------------------------------------------

void CLabOrnekTakipGenel::ToggleRerun(int nRow) {
    CFListCtrl& g = m_Grid;
    if (m_bReadOnly || nRow < 0 || nRow >= g.GetItemCount()) return;
    const int ornekId = OnyInt(g, nRow, "ORNEK_ID"), itemId = OnyInt(g, nRow, "ORNEKITEMID");
    // Rerun is kept per item, so culture tests, rows without an item and sub-parameters are left
    // out.
    if (OnyText(g, nRow, "KULTUR") == "E" || itemId <= 0 || OnyInt(g, nRow, "ALT_GRUP_ID") > 0) return;
    // 1. an approved item is left alone
    CString where;
    where.Format(" WHERE BIRIM_KOD = %s AND ORNEK_ID = %s AND ORNEKITEMID = %s", SqlText(BIRIM_KOD).GetString(),
                 SqlInt(ornekId).GetString(), SqlInt(itemId).GetString());
    // The state is read from the database, not from the grid, because the item may have been
    // approved or changed elsewhere since loading. ISNULL turns a missing flag into 'H' and
    // missing numbers into 0.
    m_Ado.SetSQL("SELECT HIZMET_ID = ISNULL(HIZMET_ID, 0), CIHAZ_ID = ISNULL(CIHAZ_ID, 0), RERUN = ISNULL(RERUN, 'H'), "
                 "ISLEME_SAYISI = ISNULL(ISLEME_SAYISI, 0) FROM LAB_ORNEKLERI_ITEM (NOLOCK)" +
                 where + " AND ONAY_TARIHI IS NULL");
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    int hizmetId = 0, cihazId = 0, count = 0;
    CString rerun;
    m_Ado.GetValue("HIZMET_ID", hizmetId);
    m_Ado.GetValue("CIHAZ_ID", cihazId);
    m_Ado.GetValue("RERUN", rerun);
    m_Ado.GetValue("ISLEME_SAYISI", count);
    CExecSql exec(&m_Ado);
    CString flag;
    if (rerun != "E") {
        // 2.
        if (cihazId <= 0) {
            AfxMessageBox(kOnyNoAnalyserResult);
            return;
        }
        if (!exec.Execute("UPDATE LAB_ORNEKLERI_ITEM SET RERUN = 'E'" + where)) return;
        // the analyser's console asks for the test again; the central laboratory runs it
        RelayLabEvent event{};
        event.Channel = RELAY_CHANNEL_LAB;
        // Four bytes are the three digits and the closing zero.
        std::memcpy(event.UnitCode, "000", 4);
        event.SampleId = ornekId;
        event.Param1 = 2;
        event.Param2 = cihazId;
        event.Param3 = hizmetId;
        // Sent only after the UPDATE has succeeded, so the flag is in the table before the
        // receiver hears of it. The return value is not used, and switching rerun off sends
        // nothing.
        SendToRelay(nullptr, &event, (int)sizeof event);
        flag = "E";
    } else {
        // 3.
        if (!exec.Execute("UPDATE LAB_ORNEKLERI_ITEM SET RERUN = 'H'" + where)) return;
        flag = "H";
    }
    // 4.
    const int col = g.FindColumn("RERUN");
    // The cell is first reset to no marker and plain colours; the cases below then set what
    // applies. RERUNDEGER holds the bare flag that ApproveAll and ApproveRow test, RERUN only the
    // text shown.
    g.SetCellColors(nRow, col, 9, 10);
    OnySet(g, nRow, "RERUN", CString());
    OnySet(g, nRow, "RERUNDEGER", flag);
    CString marker;
    if (flag == "E") {
        // The point tells a running repeat from finished ones. With a count of 1, switching on
        // shows "2.R" and switching off shows "1R"; with a count of 0 it is "1.R" and then an
        // empty cell.
        marker.Format("%d.R", count + 1);
        OnySet(g, nRow, "RERUN", marker);
        g.SetCellColors(nRow, col, 2, 9);
    } else if (count >= 1) {
        marker.Format("%dR", count);
        OnySet(g, nRow, "RERUN", marker);
        g.SetCellColors(nRow, col, 5, 9);
    }
    g.RedrawItems(nRow, nRow);
}

// ---- the PSA ratio ------------------------------------------------------------------------

CString CLabOrnekTakipGenel::FindApprovedResult(const CString& kodText) {
    // The first row with the code decides. If it is not approved the result is empty, even when a
    // later row with the same code is approved.
    CFListCtrl& g = m_Grid;
    for (int r = 0; r < g.GetItemCount(); ++r) {
        if (OnyText(g, r, "KOD_TEXT") != kodText) continue;
        if (OnyText(g, r, "ONAYLAYAN").IsEmpty()) return CString();
        return OnyText(g, r, "BULGU");
    }
    return CString();
}

void CLabOrnekTakipGenel::WritePsaRatio() {
    CFListCtrl& g = m_Grid;
    // 1.
    const CString total = FindApprovedResult(m_strPsaTotal), free = FindApprovedResult(m_strPsaFree);
    // Both results must be approved, otherwise an existing ratio text is left as it is.
    if (total.IsEmpty() || free.IsEmpty()) return;
    // 2.
    CString totalText = total, freeText = free;
    totalText.Replace(",", ".");
    freeText.Replace(",", ".");
    // The comparison signs are not removed here: atof reads "<0.01" as 0, so the next line writes
    // no ratio for a result that is only a bound. It also prevents a division by zero.
    const double t = atof(totalText), f = atof(freeText);
    if (t <= 0 || f <= 0) return;
    // 3.
    CString ratio;
    // A free value of 0.8 and a total of 4 give 0.20.
    ratio.Format(kOnyPsaRatio, f / t);
    // 4.
    for (int r = 0; r < g.GetItemCount(); ++r) {
        if (OnyText(g, r, "KOD_TEXT") != m_strPsaFree) continue;
        CString sql;
        // Written directly, because SaveRow passes over approved rows and the free PSA row is
        // approved by now. The grid follows only when the statement succeeded.
        sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET TEXT_BULGU = %s WHERE ORNEK_ID = %s AND BIRIM_KOD = %s AND "
                   "ORNEKITEMID = %s",
                   SqlText(ratio).GetString(), SqlInt(OnyInt(g, r, "ORNEK_ID")).GetString(),
                   SqlText(BIRIM_KOD).GetString(), SqlInt(OnyInt(g, r, "ORNEKITEMID")).GetString());
        CExecSql exec(&m_Ado);
        if (!exec.Execute(sql)) continue;
        OnySet(g, r, "BULGUTEXT", ratio);
        g.RedrawItems(r, r);
    }
}

// ---- deleting a test --------------------------------------------------------------------------

void CLabOrnekTakipGenel::DeleteTestRow() {
    if (m_bReadOnly) return;
    CFListCtrl& g = m_Grid;
    // 1.
    const int row = g.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kOnySelectRow);
        return;
    }
    if (AfxMessageBox(kOnyConfirmDelete, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const int ornekId = OnyInt(g, row, "ORNEK_ID"), ornekItemId = OnyInt(g, row, "ORNEKITEMID");
    if (ornekItemId <= 0) {
        AfxMessageBox(kOnySelectTest);
        return;
    }
    // 2.
    CString sample;
    sample.Format(" WHERE ORNEK_ID = %s AND BIRIM_KOD = %s", SqlInt(ornekId).GetString(), SqlText(BIRIM_KOD).GetString());
    // Reads the item again with the condition that it is unapproved, so an approval given
    // elsewhere since loading still blocks the deletion. ITEM_ID leads to the service line in the
    // patient file, HIZMET_ID to the sub-parameters.
    m_Ado.SetSQL("SELECT ITEM_ID = ISNULL(ITEM_ID, 0), HIZMET_ID = ISNULL(HIZMET_ID, 0) FROM LAB_ORNEKLERI_ITEM (NOLOCK)" +
                 sample + " AND ORNEKITEMID = " + SqlInt(ornekItemId) + " AND ONAY_TARIHI IS NULL");
    if (!m_Ado.Refresh()) return;
    if (m_Ado.RowCount() < 1) {
        AfxMessageBox(kOnyApprovedNoDelete);
        return;
    }
    int itemId = 0, hizmetId = 0, items = 0;
    m_Ado.GetValue("ITEM_ID", itemId);
    m_Ado.GetValue("HIZMET_ID", hizmetId);
    // Counted before the deletion, so the test itself is included: 1 means that the tube will be
    // empty afterwards.
    m_Ado.SetSQL("SELECT N = COUNT(*) FROM LAB_ORNEKLERI_ITEM (NOLOCK)" + sample);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    m_Ado.GetValue("N", items);
    // 3. a failed statement rolls the transaction back
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    // The item and its sub-parameters go first and the tube last, and only if this was its last
    // test. All of it is one transaction, so no step can remain alone.
    if (!exec.Execute("DELETE FROM LAB_ORNEKLERI_ITEM" + sample + " AND ORNEKITEMID = " + SqlInt(ornekItemId))) return;
    if (!exec.Execute("DELETE FROM LAB_ORNEKLERI_ALTGRUP" + sample + " AND HIZMET_ID = " + SqlInt(hizmetId))) return;
    CString sql;
    // The service line itself stays in the patient file and is only set back to not given.
    // Removing it is the separate question after the commit.
    sql.Format("UPDATE HASTA_FORM_ITEM SET HIZMET_VERILDI = 0, ISLEM_TARIHI = NULL WHERE BIRIM_KOD = %s AND FORM_ID = %s "
               "AND ITEM_ID = %s",
               SqlText(BIRIM_KOD).GetString(), SqlInt(FORM_ID).GetString(), SqlInt(itemId).GetString());
    if (!exec.Execute(sql)) return;
    const BOOL lastItem = items <= 1;
    if (lastItem && !exec.Execute("DELETE FROM LAB_ORNEKLERI" + sample)) return;
    if (!exec.CommitTrans()) return;
    // 4.
    if (AfxMessageBox(kOnyCancelLine, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // Runs after the commit, so the deletion stands whatever the answer is and whether or not
        // Cancel succeeds.
        CHizmet line(&m_Ado);
        line.BIRIM_KOD = BIRIM_KOD;
        line.FORM_ID = FORM_ID;
        line.ITEM_ID = itemId;
        line.USER_NAME = OnyUserName();
        line.Cancel();
    }
    // 5.
    if (lastItem) EndDialog(IDCANCEL);
    else LoadResults();
}
