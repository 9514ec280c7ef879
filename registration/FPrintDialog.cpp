// MexorDLL's print-choice dialog: the session library's, built here with
// MexorDLL's difference (the copy count is not handed back) on MexorDLL's
// dialog 1538, which the module state makes the one it loads.
#define MEXOR_PRINTDIALOG_MEXORDLL
#include "session/FPrintDialog.cpp"
