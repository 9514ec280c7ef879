#pragma once
// Raw print jobs: a Windows printer name is a CUPS queue, and a document of
// data type "RAW" goes to its device as the bytes written, unfiltered. Each
// open printer talks to the scheduler on a connection of its own.
#include "platform/comm/Port.h"

struct DOC_INFO_1 {
    LPSTR pDocName = nullptr;     // the job's title
    LPSTR pOutputFile = nullptr;  // a file instead of the printer: not offered (must be null)
    LPSTR pDatatype = nullptr;    // "RAW" only
};

// FALSE when the scheduler has no queue of that name (or cannot be reached).
BOOL OpenPrinter(LPSTR pPrinterName, HANDLE* phPrinter, void* pDefault);
// Starts a job (level 1); its id, or 0 when the queue refuses it.
DWORD StartDocPrinter(HANDLE hPrinter, DWORD level, LPBYTE pDocInfo);
BOOL StartPagePrinter(HANDLE hPrinter);
BOOL WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, DWORD* pcWritten);
BOOL EndPagePrinter(HANDLE hPrinter);
// Ends the document; TRUE when the scheduler took the whole job.
BOOL EndDocPrinter(HANDLE hPrinter);
BOOL ClosePrinter(HANDLE hPrinter);
