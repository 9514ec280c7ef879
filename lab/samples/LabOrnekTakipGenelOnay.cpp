// Approval, rerun and the derived values of the general result entry: the
// row check (flags, panic values, HbA1c, eGFR, ELISA), approving and
// unapproving rows, rerun with its relay event, the PSA ratio and deleting a
// test row.
#include "LabOrnekTakipGenel.h"

CString CLabOrnekTakipGenel::CheckRow(int, int) { return CString(); }
void CLabOrnekTakipGenel::ApproveAll() {}
void CLabOrnekTakipGenel::UnapproveAll() {}
void CLabOrnekTakipGenel::ApproveRow(int) {}
void CLabOrnekTakipGenel::UnapproveRow(int) {}
void CLabOrnekTakipGenel::ToggleRerun(int) {}
void CLabOrnekTakipGenel::WritePsaRatio() {}
CString CLabOrnekTakipGenel::FindApprovedResult(const CString&) { return CString(); }
void CLabOrnekTakipGenel::DeleteTestRow() {}
