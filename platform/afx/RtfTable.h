#pragma once
// A word-processor document of one table, written as RTF by the window
// layer's RTF writer: the report list's table for the word processor.
#include "platform/base/String.h"
#include <string>
#include <vector>

namespace mexor_afx {
struct RtfTableDocument {
    bool landscape = false;        // the A4 sheet turned
    int fontPoints = 0;            // the table's text size; 0 keeps the default
    double minRowPoints = 0;       // every row at least this high; 0: as the text needs
    CString styleName;             // the table style the document names (cp1254)
    // Per column, the first row's paragraph alignment: 0 left, 1 centred, 2 right.
    std::vector<int> headerAlign;
    // The rows' cell texts (cp1254); the first row is the header, shaded.
    // Every row has as many cells as the first.
    std::vector<std::vector<CString>> rows;
};

// The document as RTF text: an A4 page, the table framed on every cell.
std::string WriteRtfTable(const RtfTableDocument& doc);
}  // namespace mexor_afx
