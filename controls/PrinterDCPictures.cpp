// Pictures from enhanced-metafile files on a printing context, sized by
// their headers.
#include "controls/PrinterDC.h"
#include <memory>

namespace {
struct MetaFileCloser {
    void operator()(HENHMETAFILE__* h) const { DeleteEnhMetaFile(h); }
};
using Picture = std::unique_ptr<HENHMETAFILE__, MetaFileCloser>;

// The picture and its header; null when the file cannot be read.
Picture Open(const CString& path, ENHMETAHEADER& header) {
    Picture picture(GetEnhMetaFile(path));
    if (picture && !GetEnhMetaFileHeader(picture.get(), sizeof header, &header)) picture.reset();
    return picture;
}

// The width of a picture of that height, from its frame.
int WidthForHeight(const ENHMETAHEADER& h, int height) {
    const LONG bottom = h.rclFrame.bottom;
    return bottom > 0 ? (int)((long long)(h.rclFrame.right - h.rclFrame.left) * height / bottom) : 0;
}
}  // namespace

void CPrinterDC::DrawPictureByRows(int topRow, int bottomRow, int leftColumn, CString path) {
    ENHMETAHEADER header;
    Picture picture = Open(path, header);
    if (!picture || !m_pDC) return;
    const int height = (bottomRow - topRow) * m_nCharHeight;
    const int left = leftColumn * m_nCharWidth;
    CRect box(left, topRow * m_nCharHeight, left + WidthForHeight(header, height), bottomRow * m_nCharHeight);
    PlayEnhMetaFile(m_pDC->GetSafeHdc(), picture.get(), &box);
}

void CPrinterDC::DrawPictureByColumns(int leftColumn, int rightColumn, int topRow, CString path) {
    ENHMETAHEADER header;
    Picture picture = Open(path, header);
    if (!picture || !m_pDC || header.rclBounds.right <= 0) return;
    const int width = (rightColumn - leftColumn) * m_nCharWidth;
    const int height = (int)((long long)width * header.rclBounds.bottom / header.rclBounds.right);
    const int top = topRow * m_nCharHeight;
    CRect box(leftColumn * m_nCharWidth, top, rightColumn * m_nCharWidth, top + height);
    PlayEnhMetaFile(m_pDC->GetSafeHdc(), picture.get(), &box);
}

void CPrinterDC::DrawPictureInBox(int topRow, int bottomRow, int leftColumn, int rightColumn, CString path) {
    ENHMETAHEADER header;
    Picture picture = Open(path, header);
    if (!picture || !m_pDC || m_nCharHeight <= 0) return;
    const int boxWidth = (rightColumn - leftColumn) * m_nCharWidth;
    const int boxHeight = (bottomRow - topRow) * m_nCharHeight;
    // one row less at a time until the picture's width fits
    int rows = bottomRow - topRow;
    while (rows >= 1 && WidthForHeight(header, rows * m_nCharHeight) > boxWidth) --rows;
    if (rows < 1) return;
    const int height = rows * m_nCharHeight, width = WidthForHeight(header, height);
    const int left = leftColumn * m_nCharWidth + (boxWidth - width) / 2;
    const int top = topRow * m_nCharHeight + (boxHeight - height) / 2;
    CRect box(left, top, left + width, top + height);
    PlayEnhMetaFile(m_pDC->GetSafeHdc(), picture.get(), &box);
}

void CPrinterDC::DrawPictureInBoxDevice(int left, int top, int right, int bottom, CString path) {
    ENHMETAHEADER header;
    Picture picture = Open(path, header);
    if (!picture || !m_pDC || m_nCharHeight <= 0) return;
    const int boxWidth = right - left, boxHeight = bottom - top;
    // a row below the box's height, then a row less at a time
    int height = boxHeight - m_nCharHeight;
    while (height > 0 && WidthForHeight(header, height) > boxWidth) height -= m_nCharHeight;
    if (height <= 0) return;
    const int width = WidthForHeight(header, height);
    const int x = left + (boxWidth - width) / 2, y = top + (boxHeight - height) / 2;
    CRect box(x, y, x + width, y + height);
    PlayEnhMetaFile(m_pDC->GetSafeHdc(), picture.get(), &box);
}
