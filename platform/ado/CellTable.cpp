#include "CellTable.h"
#include <cstring>

namespace mexor_ado {

void CellTable::Reset(size_t columns) {
    m_columns = columns;
    m_rows = 0;
    m_blocks.clear();
    m_arena.clear();
    m_aside.clear();
}

Cell* CellTable::AddRow() {
    if (m_rows % kBlockRows == 0) {
        m_blocks.emplace_back();
        if (m_rows) m_blocks.back().reserve(kBlockRows * m_columns);
    }
    std::vector<Cell>& block = m_blocks.back();
    block.resize(block.size() + m_columns);
    ++m_rows;
    return block.data() + block.size() - m_columns;
}

void CellTable::AddRow(const std::vector<COleVariant>& values) {
    if (m_rows == 0) m_columns = values.size();
    Cell* row = AddRow();
    for (size_t i = 0; i < m_columns && i < values.size(); ++i) Set(row[i], values[i]);
}

void CellTable::Store(Cell& c, const void* data, size_t size) {
    c.at = m_arena.size();
    c.size = (uint32_t)size;
    m_arena.append((const char*)data, size);
    m_arena.push_back('\0');
}

void CellTable::SetUtf8(Cell& c, const char* text, size_t size) {
    c = Cell();
    c.vt = VT_BSTR;
    // Plain ASCII is the same in both code pages.
    bool ascii = true;
    for (size_t i = 0; i < size && ascii; ++i) ascii = (unsigned char)text[i] < 0x80;
    c.utf8 = !ascii;
    Store(c, text, size);
}

void CellTable::SetBytes(Cell& c, const void* data, size_t size) {
    c = Cell();
    c.vt = VT_ARRAY | VT_UI1;
    Store(c, data, size);
}

void CellTable::Set(Cell& c, const COleVariant& v) {
    c = Cell();
    c.vt = v.vt;
    if (v.vt == VT_BSTR) {
        Store(c, v.strVal.GetString(), (size_t)v.strVal.GetLength());
    } else if (v.IsBytes()) {
        Store(c, v.arrayVal.data(), v.arrayVal.size());
    } else if (v.vt == VT_DECIMAL || (v.vt & VT_ARRAY)) {
        c.aside = true;
        c.at = m_aside.size();
        m_aside.push_back(v);
    } else {
        c.bits = v.llVal;
    }
}

void CellTable::Read(const Cell& c, COleVariant& v) const {
    if (c.aside) {
        v = m_aside[(size_t)c.at];
        return;
    }
    v.vt = c.vt;
    if (c.vt == VT_BSTR) {
        const char* p = Data(c);
        if (c.utf8) v.strVal = CString(cp1254::FromUtf8(std::string(p, c.size)));
        else v.strVal = CString(p, (int)c.size);
        v.arrayVal.clear();
        v.llVal = 0;
        return;
    }
    v.strVal.Empty();
    if (c.vt == (VT_ARRAY | VT_UI1)) {
        const BYTE* p = (const BYTE*)Data(c);
        v.arrayVal.assign(p, p + c.size);
        v.llVal = 0;
        return;
    }
    v.arrayVal.clear();
    v.llVal = c.bits;
}

std::vector<COleVariant> CellTable::RowValues(size_t row) const {
    std::vector<COleVariant> out(m_columns);
    for (size_t i = 0; i < m_columns; ++i) Read(At(row, i), out[i]);
    return out;
}
}  // namespace mexor_ado
