#pragma once
// The printing context behind every printout: a screen makes one on the heap,
// lets it choose the printer, starts the document and its pages, writes text
// and lines at positions in character cells of the current font, and ends the
// document, which prints, hands the recorded pages to VelkorDll's preview, or
// saves them for an e-mail. VelkorDll's print dialog and preview work on the
// same object through its members: their order and types are one definition
// for every deliverable.
//
// The font kinds and the word wrap below work on any device context: the
// report list, the small controls and the chart draw their screen text with
// them too.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Printer.h"

class CEmail;
class CPrinterDCGrid;

// Where printouts leave their files: the e-mailed pages, the word-processor
// table. The e-mail form deletes only files right inside it.
#define MEXOR_TEMP_FOLDER "C:\\HASTANE\\MEXOR\\TEMP\\"

// A new font of the kind (the kinds table in PrinterDC.cpp) at `size` points
// of the context's resolution; the caller owns it. Not selected. The size is
// recorded as the last font size.
CFont* CreateKindFont(CDC* dc, int size, int kind);

// The point size last given to CreateKindFont (or set here by the printing
// context when it changes the size of its font); 0 before any.
int GetLastFontSize();
void SetLastFontSize(int points);

// The context's current font again with weight 700 (bold) or 400, selected.
// The fonts made so are kept for the life of the program, one per face, size
// and style, so what a context selects never goes away under it.
void SetFontBold(CDC* dc);
void SetFontNormal(CDC* dc);

// Appends the lines of the text wrapped to right - left device units in the
// context's font: cut at every CR LF, a piece that fits is one line, a longer
// one breaks at blanks into trimmed lines (a word wider than the width on a
// line of its own). With maxLines of 1 or more nothing is added once the
// array holds maxLines lines.
void WrapTextDC(CDC* dc, int left, int right, CString text, CStringArray* lines, int maxLines = 0);

class CPrinterDC : public CObject {
public:
    CPrinterDC();
    virtual ~CPrinterDC();
    CPrinterDC(const CPrinterDC&) = delete;
    CPrinterDC& operator=(const CPrinterDC&) = delete;

    // While m_bRecordText is set, every text written on the page: x, y, text
    // (parallel; emptied by EndPage).
    CDWordArray m_arrTextX;
    CDWordArray m_arrTextY;
    CStringArray m_arrTexts;
    BOOL m_bRecordText = 0;
    CDC* m_pDC = nullptr;  // where output goes now: the printer or the page being recorded
    BOOL m_bEmail = 0;
    BOOL m_bNoDialog = 0;  // record for the preview on the kept or default printer, no dialog
    BOOL m_bFooter = 0;
    int m_nCopies = 1;
    DOCINFO m_DocInfo;     // filled by StartDoc
    BOOL m_bPreview = 0;
    int m_nPageWidth = 0, m_nPageHeight = 0;  // the printer's clip box, device units
    int m_nOffsetX = 0, m_nOffsetY = 0;       // PHYSICALOFFSETX, PHYSICALOFFSETY
    int m_nLogPixelsX = 0, m_nLogPixelsY = 0;
    // The print dialog's settings (allocated with malloc); freed with the object.
    DEVMODE* m_pDevMode = nullptr;
    CString m_strDevice, m_strPort, m_strDriver;
    CString m_strDocName;  // empty: "VelkorToPrinter"
    CArray<HENHMETAFILE, HENHMETAFILE> m_Pages;  // the closed pages, in order
    CMetaFileDC* m_pPageDC = nullptr;            // the page being recorded
    CEmail* m_pEmail;                            // owned
    BOOL m_bLandscape = 0;
    BOOL m_bRotated = 0;
    int m_nCharWidth = 0, m_nCharHeight = 0;     // the measured cell, device units
    int m_nPaperWidth = 0, m_nPaperLength = 0;   // tenths of a millimetre; 0 keeps the driver's
    int m_nPaperSize = 0;                        // 0: A4 (9)
    CArray<CFont*, CFont*> m_Fonts;              // made here, deleted with the object
    CDC* m_pPrinterDC = nullptr;
    int m_nLine = 0;
    int m_nFirstLine = 1;
    int m_nPageCount = 0;
    BOOL m_bDefaultPrinter = 0;

    // The printer kept for the whole session of this deliverable, shared by
    // every printing context (the preview prints on it too).
    struct KeptPrinter {
        CString device, port, driver;  // an empty device: none kept
        DEVMODE* devMode = nullptr;    // a private copy (malloc)
    };
    static KeptPrinter& Kept();

    // The document.
    BOOL CreatePrinterDC(BOOL bChooseAgain);
    BOOL StartDoc();
    void StartPage();
    void EndPage();
    // Ends the document and deletes the object, except in preview mode, where
    // the preview takes the object over.
    void EndDoc();

    // Fonts.
    CFont* CreateFont(int size, int kind);
    CFont* SelectFont(CFont* font);
    void MeasureCell();
    void SetBold();
    void SetNormal();
    void SetFontSize(int points);
    void SetFontSizeMeasured(int points);
    void RotateTextUp();
    void RotateTextDown();
    void ResetTextRotation();

    // Text. Columns and rows are cells of the measured font; "Device" takes
    // device units. Nothing is clipped.
    void TextOutAt(int x, int y, CString text);
    void TextOut(int column, int row, CString text);
    void TextOutDevice(int x, int y, CString text);
    void TextRight(int column, int row, CString text);
    void TextRightMiddle(int column, int topRow, int bottomRow, CString text);
    void TextLeftMiddle(int column, int topRow, int bottomRow, CString text);
    void TextLeftMiddle(float column, float topRow, float bottomRow, CString text);
    void TextLeftMiddleDevice(int x, int topY, int bottomY, CString text);
    void TextCenterDevice(int leftX, int rightX, int y, CString text);
    void TextCenter(int leftColumn, int rightColumn, int row, CString text);
    void TextCenter(float leftColumn, float rightColumn, float row, CString text);
    void TextCenterInBox(int left, int right, int top, int bottom, CString text);
    void TextCenterInBox(float left, float right, float top, float bottom, CString text);
    void TextCenterInBox(int left, int right, int top, int bottom, int number);
    void TextCenterInBox(float left, float right, float top, float bottom, CString text, BOOL topBorder,
                         BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder);
    void TextLeftInBox(float left, float right, float top, float bottom, CString text, BOOL topBorder,
                       BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder);
    void TextLeftInBoxDevice(int left, int right, int top, int bottom, CString text, BOOL topBorder,
                             BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder);
    void TextRightInBox(float left, float right, float top, float bottom, CString text, BOOL topBorder,
                        BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder);
    void TextRotatedCenter(int column, int topRow, int bottomRow, CString text);
    // The lines centred in the box, the array emptied; an empty array prints nothing.
    void TextLinesCenter(int left, int right, int top, int bottom, CStringArray* lines);
    void TextLinesCenter(float left, float right, float top, float bottom, CStringArray* lines);
    void TextLinesCenterInBox(float left, float right, float top, float bottom, CStringArray* lines, BOOL topBorder,
                              BOOL rightBorder, BOOL bottomBorder, BOOL leftBorder);
    void TextLinesCenterDevice(int left, int right, int top, int bottom, CStringArray* lines);
    void TextLinesCenterFramed(float left, float right, float top, float bottom, CStringArray* lines);
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);

    // Filled cells (colour codes; 0 is 11).
    int HeaderCell(int row, int leftColumn, int rightColumn, CString text, BOOL center);
    void TextInFilledCell(int row, int leftColumn, int rightColumn, CString text, int colorCode);
    void SectionBand(int row, int leftColumn, CString text, int colorCode);
    void FillBand(int row, int leftColumn, int rightColumn);

    // Lines and boxes with the context's pen.
    void DrawBox(int left, int right, int top, int bottom);
    void DrawBox(float left, float right, float top, float bottom);
    void DrawCrossedBox(float left, float right, float top, float bottom);
    void DrawBoxDevice(int x1, int x2, int y1, int y2);
    void DrawBoxDevice(const CRect& box);
    void DrawHLine(int leftColumn, int rightColumn, float row);

    // Pictures from enhanced-metafile files; a file that cannot be read draws nothing.
    void DrawPictureByRows(int topRow, int bottomRow, int leftColumn, CString path);
    void DrawPictureByColumns(int leftColumn, int rightColumn, int topRow, CString path);
    void DrawPictureInBox(int topRow, int bottomRow, int leftColumn, int rightColumn, CString path);
    void DrawPictureInBoxDevice(int left, int top, int right, int bottom, CString path);

    // Fitting.
    void WrapText(int leftColumn, int rightColumn, CString text, CStringArray* lines);
    void FitText(int leftColumn, int rightColumn, int topRow, int bottomRow, CString text);
    void NextLine();

    // Rich text through Mornal's window: the RTF printed into the box from
    // the cell (leftColumn, topRow) to the printable area's right edge less
    // rightMarginColumns and down to its bottom (what does not fit is left
    // out); the row under the printed text.
    int PrintRtf(int leftColumn, int rightMarginColumns, int topRow, CString rtf);
    CString RtfToText(CString rtf);

    // A new empty grid; the caller owns it.
    CPrinterDCGrid* CreateGrid();

private:
    BOOL ChoosePrinter();
    void NewPageDC();
    void ReleasePrinter();
    void Recreate(const LOGFONT& lf, bool measure);
    void Borders(int left, int right, int top, int bottom, BOOL topBorder, BOOL rightBorder, BOOL bottomBorder,
                 BOOL leftBorder);
    void Footer();
};
