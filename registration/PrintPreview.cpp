// MexorDLL's print preview: the session library's preview classes, built
// here with MexorDLL's differences (no e-mail, "&Kapat" closes only the
// document, a plain page dialog, MexorDLL's kept printer first and the job
// "MexorToPrinter") and MexorDLL's resources.
#define MEXOR_PREVIEW_MEXORDLL
#include "session/PrintPreview.cpp"
#include "session/PrintPreviewFrm.cpp"
#include "session/PrintPreviewYazdir.cpp"
