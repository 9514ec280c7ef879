#pragma once
// What the sample screens share about a sample's rows: the application's
// sub-parameter table and the sub-parameter rows a test of a sample gets from
// it, and how a typed or scanned number is read.
#include "platform/base/AfxBase.h"

class CAdoCtrl;
class CExecSql;
class CTable;

namespace lab_samples {
// The live sub-parameters of every test (SERVIS_ID, HIZMET_KOD_ID,
// ALT_GRUP_ID), a test's run contiguous and in its SIRA order; loaded into the
// application's table by the first screen that needs it in a run.
CTable& SubParameterTable(CAdoCtrl* query);

// Inserts the LAB_ORNEKLERI_ALTGRUP rows of one test of the sample: the run of
// the table's rows of the test in that laboratory department. FALSE when an
// insert failed (the statement builder has rolled the transaction back).
BOOL InsertSubParameters(CExecSql& exec, CTable& table, int ornekId, int hizmetId, int servisId,
                         const CString& birimKod);

// A text read as a number the way the system reads typed numbers: leading
// blanks, a sign, then the leading digits; 0 without digits. A number too
// long for any column saturates instead of wrapping into another number.
long long ReadNumber(const CString& text);
// Whether the number fits the int columns that hold sample and barcode numbers.
inline bool FitsInt(long long n) { return n >= -2147483647LL - 1 && n <= 2147483647LL; }
}  // namespace lab_samples
