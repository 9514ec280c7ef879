#pragma once
// Page printers and recorded pages. A printer is a CUPS destination: its
// context draws at 600 pixels per inch, origin at the top-left of the printable
// area, into a PDF that CUPS receives as one job when the document ends (name,
// copies and paper go with it; a job CUPS refuses is an error, never printed).
// A page recorded on a metafile context keeps the printer's pixels and plays
// back into any rectangle, at any scale.
#include "platform/gdi/Gdi.h"
#include <vector>

// The printer settings record: what a print dialog hands back and a printer
// context is made with. Only the fields named in dmFields are taken.
#define DM_ORIENTATION 0x00000001
#define DM_PAPERSIZE 0x00000002
#define DM_PAPERLENGTH 0x00000004
#define DM_PAPERWIDTH 0x00000008
#define DM_COPIES 0x00000100
#define DM_COLLATE 0x00008000
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_USER 256
#define CCHDEVICENAME 32

struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSize;         // of this record
    WORD dmDriverExtra;  // bytes after it (none here)
    DWORD dmFields;
    SHORT dmOrientation;
    SHORT dmPaperSize;    // DMPAPER_ code; DMPAPER_USER with length and width
    SHORT dmPaperLength;  // tenths of a millimetre
    SHORT dmPaperWidth;
    SHORT dmCopies;
    SHORT dmCollate;
};
typedef DEVMODE* LPDEVMODE;

// The settings of a CUPS destination as it prints by default (copies, its
// default paper, portrait) in a new zero-filled block of dmSize +
// dmDriverExtra bytes that the caller frees with free(); null when CUPS has no
// such destination.
DEVMODE* NewPrinterSettings(const char* destination);

// The destinations CUPS offers, the default one marked.
struct PrinterInfo {
    CString name, location, comment, model, deviceUri;
    bool isDefault = false;
    bool accepting = true;
    int state = 3;  // 3 idle, 4 printing, 5 stopped
};
// FALSE when CUPS cannot be asked (no scheduler); an empty list is TRUE.
BOOL ListPrinters(std::vector<PrinterInfo>& out);

struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    LPCTSTR lpszDocName = nullptr;
    LPCTSTR lpszOutput = nullptr;    // a file instead of the printer: not offered
    LPCTSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};
typedef DOCINFO* LPDOCINFO;
#define SP_ERROR (-1)

// A recorded page.
struct HENHMETAFILE__;
typedef HENHMETAFILE__* HENHMETAFILE;

// A context recording one page. With a printer as the reference, it measures
// and reports capabilities as that printer does; its pixels are the printer's.
class CMetaFileDC : public CDC {
public:
    CMetaFileDC() = default;
    ~CMetaFileDC() override;
    // lpBounds: the frame in hundredths of a millimetre; kept with the page.
    // No file is written (lpszFileName must be null).
    BOOL CreateEnhanced(CDC* pDCRef, LPCTSTR lpszFileName, LPCRECT lpBounds, LPCTSTR lpszDescription);
    // The page so far; the context is closed. Null when it was not recording.
    HENHMETAFILE CloseEnhanced();
    // The reference context already gives the attributes.
    void SetAttribDC(HDC) {}
};

BOOL DeleteEnhMetaFile(HENHMETAFILE hemf);
// Plays the page scaled into the rectangle (the page's printable area fills it).
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hemf, LPCRECT lpRect);
// The page's printable area in its own pixels and its frame (hundredths of a mm).
BOOL GetEnhMetaFileSize(HENHMETAFILE hemf, SIZE* pixels, RECT* frame);
// A picture from an enhanced-metafile file (a Windows path, mapped; a POSIX
// one as it is): null when the file is missing or is no such picture. The
// header gives its bounds (device units of the device it was made on) and
// frame (hundredths of a millimetre); it plays into any rectangle.
struct RECTL {
    LONG left, top, right, bottom;
};
struct ENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECTL rclBounds;
    RECTL rclFrame;
    DWORD dSignature;
};
HENHMETAFILE GetEnhMetaFile(LPCTSTR lpszMetaFile);
UINT GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, ENHMETAHEADER* header);

// Writes the page as a one-page PDF on its paper, readable by the owner only
// (mode 0600, an existing file replaced). posixPath: an already mapped path.
BOOL WriteEnhMetaFilePdf(HENHMETAFILE hemf, const char* posixPath);
