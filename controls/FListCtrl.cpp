// The report list's data model: typed columns, the typed value of every cell
// beside the text the list shows, row records, reading values back, deleting.
//
// Cell values live in a column-major store owned by the list, not in one heap
// block per cell: a row record holds a slot number, and each column keeps a
// kind byte and an 8-byte value per slot (integer, single, double, money,
// date, a text's place in the list's text arena, or the cell's record). A
// cell gets a CSubItem record only when it gets an attribute or GetSubItem is
// asked for it; its value then moves into the record (m_pValue, allocated by
// type as below), so the record is the cell's only value from then on.
//   VT_I4 int*, VT_R4 float*, VT_R8 double*, VT_CY COleCurrency*,
//   VT_DATE COleDateTime*, VT_BSTR CString*, VT_ARRAY|VT_UI1 BYTE[m_nValueSize].
#include "controls/FListCtrl.h"
#include "controls/DateTimeEdit.h"
#include "controls/EditPara.h"
#include "controls/FComboBox.h"
#include "data/GlobalHelpers.h"
#include "platform/system/MessageBox.h"
#include <cassert>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

namespace {
const char kNewRecordMarker[] = "<<  Yeni Kayıt  >>";
const char kTotalsMarker[] = "<<Toplam>>";
// The cell store has no kind for a picture, so a cell that receives one gets a CSubItem record,
// which owns the byte array.
const int kPicture = VT_ARRAY | VT_UI1;

bool IsEmptyDate(const COleDateTime& d) { return d.GetYear() == 1900 && d.GetMonth() == 1 && d.GetDay() == 1; }

// How a cell's shown text is made again from its value when the list control
// asks for it, exactly as its setter made it then; kShownKept: the list
// control keeps the text itself.
enum ShownForm : uint8_t {
    // Must stay 0: blocks of the store are zero-filled when made, so a cell without a form counts
    // as one whose text the list control keeps.
    kShownKept = 0,
    kShownInt,           // "%d"
    kShownDot6,          // "%6f", the point kept
    kShownMoney,         // FormatMoneyText
    kShownMoneyTrimmed,  // FormatMoneyText without the blanks around it
    kShownText,          // the text as it is
    kShownTextOneLine,   // CR LF as a blank
    kShownDate = 0x10,   // + the date mode it was set in (0-4)
    // The byte carries both the form and its parameter: a real with 2 decimals is 0x42, a date in
    // mode 1 is 0x11. Reals run up to 0xFF, so a new plain form has to fit below 0x10 or between
    // the date modes and 0x40.
    kShownReal = 0x40,   // + its decimals (0-191), a comma for the point
};
const int kMaxShownDecimals = 0xFF - kShownReal;

// Every CR LF pair as one blank: how a text with line breaks is shown.
CString WithoutLineBreaks(const CString& text) {
    // A text without a carriage return goes back unchanged. A CR or LF standing alone is not
    // replaced, since the replacement works on the pair.
    if (text.Find('\r') < 0) return text;
    CString shown = text;
    shown.Replace("\r\n", " ");
    return shown;
}
}  // namespace

// ---------------------------------------------------------------- cell store

// A value on its way into a cell.
struct CFListCtrl::CStoredValue {
    // Selects which of the fields below count; 0 means no value. The other fields keep their
    // defaults and are not read for that type.
    int nType = 0;  // VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR or a picture
    int nInt = 0;
    double dValue = 0;
    int64_t cy = 0;
    DATE date = 0;
    int dateStatus = COleDateTime::valid;
    // Borrowed, like pBytes: the text or array it points at has to outlive the call that stores
    // the value. The length is carried beside it because texts in the store have no terminator.
    const char* pText = "";
    int nTextLength = 0;
    const BYTE* pBytes = nullptr;
    int nBytes = 0;

    static CStoredValue Int(int v) { CStoredValue s; s.nType = VT_I4; s.nInt = v; return s; }
    // A single is carried in the double field. Every float fits a double exactly, so the cast back
    // when it is stored loses nothing.
    static CStoredValue Float(float v) { CStoredValue s; s.nType = VT_R4; s.dValue = v; return s; }
    static CStoredValue Double(double v) { CStoredValue s; s.nType = VT_R8; s.dValue = v; return s; }
    static CStoredValue Money(const COleCurrency& v) { CStoredValue s; s.nType = VT_CY; s.cy = v.m_cur.int64; return s; }
    static CStoredValue Date(const COleDateTime& v) {
        CStoredValue s;
        s.nType = VT_DATE;
        s.date = v.m_dt;
        s.dateStatus = v.GetStatus();
        return s;
    }
    static CStoredValue Text(const CString& v) {
        CStoredValue s;
        s.nType = VT_BSTR;
        s.pText = v.GetString();
        s.nTextLength = v.GetLength();
        return s;
    }
    static CStoredValue Picture(const BYTE* bytes, int n) {
        CStoredValue s;
        s.nType = kPicture;
        s.pBytes = bytes;
        s.nBytes = n;
        return s;
    }
};

// Cells are addressed by column and slot, not by row index, so rows can move in the list without
// their values moving. A column is a vector of blocks made on first write; a slot that a deleted
// row gave back is used again before a new number is taken.
struct CFListCtrl::CCellStore {
    // What a cell's 8-byte slot holds.
    enum Kind : uint8_t {
        kNone,          // no value
        kInt,           // int32
        kFloat,         // float
        kDouble,        // double
        kMoney,         // int64 ten-thousandths
        // The DATE fills all 8 bytes of the slot, so its status is kept in the kind instead. That
        // is why a date has three kinds.
        kDateValid,     // DATE, by status
        kDateInvalid,
        kDateNull,
        kText,          // a text record in the arena
        kTextOwn,       // a text record of its own (long texts)
        kRecord,        // CSubItem*, which holds the value
    };
    // Texts of kOwnTextBytes or more get a heap block of their own. The limit has to stay well
    // below kChunkBytes, because ArenaText puts a record whole into one chunk and does not check
    // that it fits an empty one.
    enum { kBlockRows = 1024, kChunkBytes = 64 * 1024, kOwnTextBytes = 8 * 1024 };
    struct Block {
        uint8_t kind[kBlockRows];
        uint8_t shown[kBlockRows];  // ShownForm
        uint64_t slot[kBlockRows];
    };
    struct Column {
        std::vector<std::unique_ptr<Block>> blocks;
    };
    std::vector<Column> columns;
    std::vector<unsigned> freeSlots;
    unsigned nextSlot = 0;

    // Texts: records of a length and the bytes, packed in chunks.
    std::vector<std::unique_ptr<char[]>> chunks;
    // Starts as if the chunk were full, so the first text allocates a chunk and chunks.back() is
    // not called on an empty vector. Clear and CompactTexts set it back to this state for the same
    // reason.
    size_t chunkUsed = kChunkBytes;
    // Bytes of arena records in use and given up, length prefix included. Texts with a block of
    // their own are not counted, since freeing them gives their memory back at once.
    size_t liveTextBytes = 0, deadTextBytes = 0;

    ~CCellStore() { Clear(); }

    unsigned NewSlot() {
        if (!freeSlots.empty()) {
            unsigned s = freeSlots.back();
            freeSlots.pop_back();
            return s;
        }
        return nextSlot++;
    }

    // The cell's kind and slot; null when it was never written.
    uint8_t* KindAt(int col, unsigned slot, uint64_t** value) {
        // Reading does not create anything: a column or block that was not written yet gives null,
        // and then *value is left unset, so callers test the result before they use it.
        if (col < 0 || (size_t)col >= columns.size()) return nullptr;
        Column& c = columns[(size_t)col];
        // Slot 2500 lies in block 2 at position 452, as 2500 = 2 * 1024 + 452.
        size_t b = slot / kBlockRows;
        if (b >= c.blocks.size() || !c.blocks[b]) return nullptr;
        Block& block = *c.blocks[b];
        *value = &block.slot[slot % kBlockRows];
        return &block.kind[slot % kBlockRows];
    }
    // The cell's shown form; null when the cell was never written.
    uint8_t* ShownAt(int col, unsigned slot) {
        if (col < 0 || (size_t)col >= columns.size()) return nullptr;
        Column& c = columns[(size_t)col];
        size_t b = slot / kBlockRows;
        if (b >= c.blocks.size() || !c.blocks[b]) return nullptr;
        return &c.blocks[b]->shown[slot % kBlockRows];
    }
    uint8_t* MakeKindAt(int col, unsigned slot, uint64_t** value) {
        if ((size_t)col >= columns.size()) columns.resize((size_t)col + 1);
        Column& c = columns[(size_t)col];
        size_t b = slot / kBlockRows;
        if (b >= c.blocks.size()) c.blocks.resize(b + 1);
        // The parentheses zero-fill the block, so its cells begin as kNone and kShownKept. Blocks
        // are separate heap objects: when the vectors around them grow, pointers to a kind or slot
        // handed out earlier stay good.
        if (!c.blocks[b]) c.blocks[b].reset(new Block());
        Block& block = *c.blocks[b];
        *value = &block.slot[slot % kBlockRows];
        return &block.kind[slot % kBlockRows];
    }

    // A text record: its length in one byte (below 255), else 255 and four
    // bytes; then the bytes, without a terminator.
    static uint32_t TextLength(const char* record) {
        // A text of 10 bytes takes 11 in the arena, one of 300 bytes takes 305. The cast to
        // uint8_t matters: with a signed char the marker 255 would read as -1.
        uint8_t n = (uint8_t)record[0];
        if (n < 255) return n;
        uint32_t len;
        // Copied bytewise, because records are packed without padding and the four length bytes
        // may lie at an odd address.
        std::memcpy(&len, record + 1, sizeof len);
        return len;
    }
    static const char* TextBytes(const char* record) { return record + ((uint8_t)record[0] < 255 ? 1 : 5); }
    static size_t RecordBytes(size_t n) { return (n < 255 ? 1 : 5) + n; }
    static void WriteRecord(char* at, const char* text, uint32_t n) {
        if (n < 255) {
            *at++ = (char)n;
        } else {
            *at++ = (char)255;
            std::memcpy(at, &n, sizeof n);
            at += sizeof n;
        }
        if (n) std::memcpy(at, text, n);
    }
    char* ArenaText(const char* text, uint32_t n) {
        size_t need = RecordBytes(n);
        // A record is not split over two chunks. What is left at the end of the old chunk stays
        // unused and is not counted as dead; it comes back when the texts are packed or the store
        // is cleared.
        if (chunkUsed + need > kChunkBytes) {
            chunks.emplace_back(new char[kChunkBytes]);
            chunkUsed = 0;
        }
        char* at = chunks.back().get() + chunkUsed;
        chunkUsed += need;
        WriteRecord(at, text, n);
        liveTextBytes += need;
        return at;
    }

    // Empties a cell: its text or record goes.
    void FreeCell(uint8_t& kind, uint64_t& value) {
        switch (kind) {
        case kText: {
            // An arena text cannot be freed singly. Its size moves from the live to the dead
            // count, which is what CompactTexts decides by, and the bytes stay where they are
            // until then.
            size_t n = RecordBytes(TextLength(reinterpret_cast<const char*>(value)));
            liveTextBytes -= n;
            deadTextBytes += n;
            break;
        }
        case kTextOwn: delete[] reinterpret_cast<char*>(value); break;
        case kRecord: delete reinterpret_cast<CSubItem*>(value); break;
        default: break;
        }
        // With the kind at kNone a second call does nothing, so a text or record is not freed
        // twice.
        kind = kNone;
        value = 0;
    }

    void Write(uint8_t& kind, uint64_t& value, const CStoredValue& v) {
        // Records and pictures take the path through WriteRecordValue, chosen in StoreValue.
        // Writing over a kRecord cell here would delete the record while a caller may still hold
        // the pointer GetSubItem gave out.
        assert(kind != kRecord && v.nType != kPicture);
        // The old content goes before the new text is copied, so v.pText must not point at this
        // cell's own text. It also zeroes the slot, which leaves the upper half clean when a
        // 4-byte int or float is copied in.
        FreeCell(kind, value);
        switch (v.nType) {
        case VT_I4: {
            int32_t i = v.nInt;
            std::memcpy(&value, &i, sizeof i);
            kind = kInt;
            break;
        }
        case VT_R4: {
            float f = (float)v.dValue;
            std::memcpy(&value, &f, sizeof f);
            kind = kFloat;
            break;
        }
        case VT_R8: std::memcpy(&value, &v.dValue, sizeof v.dValue); kind = kDouble; break;
        case VT_CY: std::memcpy(&value, &v.cy, sizeof v.cy); kind = kMoney; break;
        case VT_DATE:
            std::memcpy(&value, &v.date, sizeof v.date);
            kind = v.dateStatus == COleDateTime::valid     ? kDateValid
                   : v.dateStatus == COleDateTime::null    ? kDateNull
                                                           : kDateInvalid;
            break;
        case VT_BSTR: {
            uint32_t n = (uint32_t)v.nTextLength;
            // The length is in bytes: 8191 still goes to the arena, 8192 gets its own block. Long
            // texts thus free their memory at once instead of leaving large holes in the chunks.
            if (n >= kOwnTextBytes) {
                char* own = new char[RecordBytes(n)];
                WriteRecord(own, v.pText, n);
                value = reinterpret_cast<uint64_t>(own);
                kind = kTextOwn;
            } else {
                value = reinterpret_cast<uint64_t>(ArenaText(v.pText, n));
                kind = kText;
            }
            break;
        }
        default: break;
        }
    }

    // A row's cells go; its slot is free again.
    void FreeRow(unsigned slot) {
        // Goes through the columns of the store; a column or block this slot never reached is
        // skipped by the null from KindAt and ShownAt.
        for (size_t c = 0; c < columns.size(); ++c) {
            uint64_t* value;
            if (uint8_t* kind = KindAt((int)c, slot, &value)) FreeCell(*kind, *value);
            // The slot will serve another row. A form left behind would make that row's cell look
            // as if its text had to be made from a value.
            if (uint8_t* shown = ShownAt((int)c, slot)) *shown = kShownKept;
        }
        freeSlots.push_back(slot);
        CompactTexts();
    }

    // Texts written over or freed leave holes in the arena; when the holes
    // outweigh the live texts the live ones are packed into fresh chunks.
    void CompactTexts() {
        // Packing waits for at least 256 KB of holes (4 * 64 KB) that are also no smaller than the
        // live texts. With 300 KB dead and 500 KB live nothing happens; with 300 KB dead and 200
        // KB live the texts are packed.
        if (deadTextBytes < (size_t)4 * kChunkBytes || deadTextBytes < liveTextBytes) return;
        std::vector<std::unique_ptr<char[]>> old;
        // The old chunks move to a local vector and live until the end of the function, because
        // ArenaText copies the texts out of them. Afterwards a text pointer obtained earlier from
        // PeekCell is no longer good.
        old.swap(chunks);
        chunkUsed = kChunkBytes;
        // ArenaText counts each text again as it is copied, so the live total is rebuilt from
        // zero.
        liveTextBytes = deadTextBytes = 0;
        for (Column& c : columns)
            for (auto& block : c.blocks) {
                if (!block) continue;
                for (int i = 0; i < kBlockRows; ++i) {
                    if (block->kind[i] != kText) continue;
                    const char* rec = reinterpret_cast<const char*>(block->slot[i]);
                    block->slot[i] = reinterpret_cast<uint64_t>(ArenaText(TextBytes(rec), TextLength(rec)));
                }
            }
    }

    // A value into a cell record: a value of another type (and any date) is
    // freed and allocated anew, one of the same type is written over.
    static void WriteRecordValue(CSubItem* s, const CStoredValue& v);
    // The cell's value moved into a new record, which takes the cell's place.
    static CSubItem* MakeRecord(uint8_t& kind, uint64_t& value, int col, CCellStore& store);

    void Clear() {
        // Long texts and records own heap memory and are freed one by one. Arena texts go with
        // their chunks and numbers need nothing. Slot numbers start from 0 again, so a row must
        // not keep a slot over this call.
        for (Column& c : columns)
            for (auto& block : c.blocks) {
                if (!block) continue;
                for (int i = 0; i < kBlockRows; ++i)
                    if (block->kind[i] == kTextOwn || block->kind[i] == kRecord) FreeCell(block->kind[i], block->slot[i]);
            }
        columns.clear();
        freeSlots.clear();
        nextSlot = 0;
        chunks.clear();
        chunkUsed = kChunkBytes;
        liveTextBytes = deadTextBytes = 0;
    }
};

namespace {
// The record's value, freed by its stored type.
void FreeRecordValue(CFListCtrl::CSubItem* s) {
    // The stored type decides which delete fits, so m_nType may change only after the old value
    // was freed here. A null m_pValue is fine for each type.
    switch (s->m_nType) {
    case VT_I4: delete static_cast<int*>(s->m_pValue); break;
    case VT_R4: delete static_cast<float*>(s->m_pValue); break;
    case VT_R8: delete static_cast<double*>(s->m_pValue); break;
    case VT_CY: delete static_cast<COleCurrency*>(s->m_pValue); break;
    case VT_DATE: delete static_cast<COleDateTime*>(s->m_pValue); break;
    case VT_BSTR: delete static_cast<CString*>(s->m_pValue); break;
    case kPicture: delete[] static_cast<BYTE*>(s->m_pValue); break;
    default: assert(!s->m_pValue); break;
    }
    s->m_pValue = nullptr;
    s->m_nValueSize = 0;
}

}  // namespace

CFListCtrl::CSubItem::~CSubItem() { FreeRecordValue(this); }
CFListCtrl::CItem::~CItem() {}

namespace {
// Row records in pages of a thousand, without a heap block's own bookkeeping
// per row; freed records are kept for the next rows.
class CRowPool {
public:
    void* Get() {
        std::lock_guard<std::mutex> lock(m_lock);
        // An empty free list gets a whole page of 1024 slots threaded into it. Pages are not given
        // back, so the memory stays at the highest number of records that were alive at once.
        if (!m_free) {
            m_pages.emplace_back(new Slot[kPageSlots]);
            Slot* page = m_pages.back().get();
            for (int i = 0; i < kPageSlots; ++i) {
                page[i].next = m_free;
                m_free = &page[i];
            }
        }
        Slot* s = m_free;
        m_free = s->next;
        return s;
    }
    void Put(void* p) {
        // The pool is shared by all lists of the process, and lists may live in different threads.
        std::lock_guard<std::mutex> lock(m_lock);
        Slot* s = static_cast<Slot*>(p);
        s->next = m_free;
        m_free = s;
    }

private:
    enum { kPageSlots = 1024 };
    // A free slot uses its own bytes for the link to the next free one, so the free list needs no
    // extra memory. alignas makes the slot fit for a CItem, whose address must also be even for
    // the tag in the row data.
    union Slot {
        Slot* next;
        alignas(CFListCtrl::CItem) unsigned char bytes[sizeof(CFListCtrl::CItem)];
    };
    std::mutex m_lock;
    std::vector<std::unique_ptr<Slot[]>> m_pages;
    Slot* m_free = nullptr;
};

CRowPool& RowPool() {
    static CRowPool* pool = new CRowPool;  // outlives every list, also static ones
    return *pool;
}
}  // namespace

void* CFListCtrl::CItem::operator new(size_t size) {
    // A class derived from CItem with a larger size would not fit a pool slot and goes to the
    // ordinary heap. The delete below makes the same choice by size, so memory returns to where it
    // came from.
    return size == sizeof(CItem) ? RowPool().Get() : ::operator new(size);
}
void CFListCtrl::CItem::operator delete(void* p, size_t size) {
    // A null pointer put into the pool would be linked as a free slot and written through.
    if (!p) return;
    if (size == sizeof(CItem)) RowPool().Put(p);
    else ::operator delete(p);
}

void CFListCtrl::CCellStore::WriteRecordValue(CSubItem* s, const CStoredValue& v) {
    // For a number or text of the same type the allocation is kept and written over, so a pointer
    // to the value stays good. A picture is allocated anew because its size may differ.
    if (s->m_nType != v.nType || v.nType == VT_DATE || v.nType == kPicture) {
        FreeRecordValue(s);
        switch (v.nType) {
        case VT_I4: s->m_pValue = new int(0); break;
        case VT_R4: s->m_pValue = new float(0); break;
        case VT_R8: s->m_pValue = new double(0); break;
        case VT_CY: s->m_pValue = new COleCurrency(); break;
        case VT_DATE: s->m_pValue = new COleDateTime(); break;
        case VT_BSTR: s->m_pValue = new CString(); break;
        // An empty picture still gets one byte, so m_pValue is not null and PeekCell reports a
        // value of length 0 instead of an empty cell.
        case kPicture: s->m_pValue = new BYTE[v.nBytes > 0 ? v.nBytes : 1]; break;
        default: break;
        }
    }
    // Set after the old value was freed, since FreeRecordValue goes by the type stored before.
    s->m_nType = v.nType;
    switch (v.nType) {
    case VT_I4: *static_cast<int*>(s->m_pValue) = v.nInt; break;
    case VT_R4: *static_cast<float*>(s->m_pValue) = (float)v.dValue; break;
    case VT_R8: *static_cast<double*>(s->m_pValue) = v.dValue; break;
    case VT_CY: static_cast<COleCurrency*>(s->m_pValue)->m_cur.int64 = v.cy; break;
    case VT_DATE: {
        COleDateTime* d = static_cast<COleDateTime*>(s->m_pValue);
        d->m_dt = v.date;
        d->SetStatus((COleDateTime::DateTimeStatus)v.dateStatus);
        break;
    }
    case VT_BSTR: *static_cast<CString*>(s->m_pValue) = CString(v.pText, v.nTextLength); break;
    case kPicture:
        if (v.nBytes > 0) std::memcpy(s->m_pValue, v.pBytes, (size_t)v.nBytes);
        s->m_nValueSize = v.nBytes;
        break;
    default: break;
    }
}

CFListCtrl::CSubItem* CFListCtrl::CCellStore::MakeRecord(uint8_t& kind, uint64_t& value, int col, CCellStore& store) {
    // Moves the cell's value out of its slot into a record and leaves the record's pointer in the
    // slot. Callers run KeepShownText first, because from now on the value can change without the
    // list noticing.
    assert(kind != kRecord);
    CSubItem* s = new CSubItem;
    s->m_nColumn = col;
    CStoredValue v;
    switch (kind) {
    case kInt: {
        int32_t i;
        std::memcpy(&i, &value, sizeof i);
        v = CStoredValue::Int(i);
        break;
    }
    case kFloat: {
        float f;
        std::memcpy(&f, &value, sizeof f);
        v = CStoredValue::Float(f);
        break;
    }
    case kDouble: {
        double d;
        std::memcpy(&d, &value, sizeof d);
        v = CStoredValue::Double(d);
        break;
    }
    case kMoney: v.nType = VT_CY; std::memcpy(&v.cy, &value, sizeof v.cy); break;
    case kDateValid:
    case kDateInvalid:
    case kDateNull:
        v.nType = VT_DATE;
        std::memcpy(&v.date, &value, sizeof v.date);
        v.dateStatus = kind == kDateValid ? COleDateTime::valid : kind == kDateNull ? COleDateTime::null : COleDateTime::invalid;
        break;
    case kText:
    case kTextOwn: {
        const char* rec = reinterpret_cast<const char*>(value);
        v.nType = VT_BSTR;
        v.pText = TextBytes(rec);
        v.nTextLength = (int)TextLength(rec);
        break;
    }
    default: break;
    }
    // A cell without a value becomes a record without one, for instance when it only needs an
    // attribute. PeekCell then still reports the cell as empty.
    if (v.nType) WriteRecordValue(s, v);
    // Only after the copy: for a text, v.pText points into the very bytes that are freed here.
    store.FreeCell(kind, value);
    kind = kRecord;
    value = reinterpret_cast<uint64_t>(s);
    return s;
}

// ---------------------------------------------------------------- the list

CFListCtrl::CFListCtrl() : m_pStore(new CCellStore) {
    // The tip's window is made with the list's (it needs a parent).
    m_pToolTip = new CToolTipCtrl;
}

CFListCtrl::~CFListCtrl() {
    // A list whose window outlives the object: its rows' records go now.
    if (GetSafeHwnd()) {
        for (int i = 0, n = CListCtrl::GetItemCount(); i < n; ++i) {
            FreeRowData(CListCtrl::GetItemData(i));
            // The window lives on, so its row must not keep a pointer or slot that was just freed.
            CListCtrl::SetItemData(i, 0);
        }
    }
    while (!m_Legend.IsEmpty()) delete m_Legend.RemoveHead();
    delete m_pFont;
    delete m_pFont2;
    m_pFont = m_pFont2 = nullptr;
    delete m_pToolTip;
}

BEGIN_MESSAGE_MAP(CFListCtrl, CListCtrl)
    ON_WM_DESTROY()
    // drawing and bands
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_NOTIFY(HDN_ENDTRACKA, 0, OnHeaderEndTrack)
    ON_NOTIFY(HDN_ENDTRACKW, 0, OnHeaderEndTrack)
    // the children's WM_DRAWITEM: OnDrawItem is the list's own rows
    MEXOR_ON_WM(WM_DRAWITEM, _p->OnDrawChildItem((int)_c.wParam, (LPDRAWITEMSTRUCT)_c.lParam); _c.result = TRUE; return true;)
    // interaction
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_VSCROLL()
    ON_WM_TIMER()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
    ON_COMMAND_RANGE(CFMenu::kFirstId, CFMenu::kLastId, OnMenuCommand)
END_MESSAGE_MAP()

void CFListCtrl::OnDestroy() {
    // an editor still open goes with the list, its object too
    CloseEditor();
    DestroyBands();
    RemoveSubControls();
    while (!m_Legend.IsEmpty()) delete m_Legend.RemoveHead();
    delete m_pFont;
    delete m_pFont2;
    m_pFont = m_pFont2 = nullptr;
    // Rows are released while the store still stands, as FreeRowData hands their slots back to it.
    // Setting the data to 0 afterwards makes a late lookup find a row without data.
    for (int i = 0, n = CListCtrl::GetItemCount(); i < n; ++i) {
        FreeRowData(CListCtrl::GetItemData(i));
        CListCtrl::SetItemData(i, 0);
    }
    m_pStore->Clear();
    CListCtrl::OnDestroy();
}

void CFListCtrl::CloseEditor() {
    if (!m_pEditor) return;
    CWnd* editor = m_pEditor;
    // Cleared before the window is destroyed: destroying it can send messages that lead back here,
    // and the second call then returns at the test above instead of deleting the editor twice.
    m_pEditor = nullptr;
    editor->DestroyWindow();
    delete editor;
}

// ---------------------------------------------------------------- columns

int CFListCtrl::AddColumn(int nCol, CString field, CString heading, int format, int width, int type, int kind, int color) {
    // These arrays are appended to while nCol places the column in the window. An entry's position
    // equals the column's index as long as columns are added from left to right, which the shorter
    // overload does by passing the column count.
    ColonTips.Add((DWORD)type);
    m_FieldNames.Add(field);
    m_ColumnKinds.Add((DWORD)kind);
    m_ColumnColors.Add((DWORD)color);
    int index = CListCtrl::InsertColumn(nCol, heading, format, width);
    // What kind means depends on the type: 1 makes an integer column a check column, 2 makes a
    // text column multi-line, and for reals it is the number of decimals (see DecimalsOf).
    if (type == VT_I4 && kind == 1) m_CheckColumns.Add((DWORD)index);
    if (type == VT_BSTR && kind == 2) m_MultiLineColumns.Add((DWORD)index);
    if (m_nRowSpacing != 2) {
        // rows are measured again with the list's own font
        m_nRowSpacing = 2;
        if (CFont* font = GetSafeHwnd() ? GetFont() : nullptr) SetFont(font);
    }
    return index;
}

int CFListCtrl::AddColumn(CString field, CString heading, CString, int format, int width, int type, int kind) {
    return AddColumn(GetColumnCount(), field, heading, format, width, type, kind, 0);
}

int CFListCtrl::InsertColumn(int nCol, CString heading, int format, int width, int type) {
    // Such a column has a type and so can hold values, but no field name, kind or colour is
    // recorded for it. It is reached by its index.
    ColonTips.Add((DWORD)type);
    return CListCtrl::InsertColumn(nCol, heading, format, width);
}

// Compares exactly, case included, and returns the first match when a name was added twice; -1
// when no column has it.
int CFListCtrl::FindColumn(CString field) {
    for (INT_PTR i = 0; i < m_FieldNames.GetSize(); ++i)
        if (m_FieldNames[i] == field) return (int)i;
    return -1;
}

int CFListCtrl::GetLastColumnIndex() { return GetColumnCount() - 1; }

int CFListCtrl::GetColumnType(int col, int row) {
    // The type of the value in the cell goes before the declared one, as StoreValue does not
    // compare the two. An empty cell or a negative row falls back to the column's type.
    if (row >= 0 && IsColumnIndex(col)) {
        CCellValue v;
        if (ReadValue(row, col, v) && v.nType) return v.nType;
    }
    int type = IsColumnIndex(col) ? (int)ColonTips[col] : 0;
    if (type == 0) AfxMessageBox("Kolon tip Bilgisine Ulaşılamadı");
    return type;
}

BOOL CFListCtrl::IsCheckColumn(int col) {
    for (DWORD c : m_CheckColumns)
        if ((int)c == col) return TRUE;
    return FALSE;
}

void CFListCtrl::ResetColumns() {
    CloseEditor();
    DestroyBands();
    DeleteAllItems();
    // From the last to the first, because deleting a column shifts the indexes of those after it.
    for (int i = GetColumnCount() - 1; i >= 0; --i) DeleteColumn(i);
    ColonTips.RemoveAll();
    m_FieldNames.RemoveAll();
    m_ColumnKinds.RemoveAll();
    m_ColumnColors.RemoveAll();
    m_CheckColumns.RemoveAll();
    // Stale multi-line indexes would make a later column multi-line.
    m_MultiLineColumns.RemoveAll();
    m_pStore->Clear();
}

// ---------------------------------------------------------------- rows and records

namespace {
// Row data has three forms: 0 for none, an odd number for a bare slot, and an even number for a
// pointer to a CItem. Rows without flags of their own thus need no record.
bool IsSlotData(DWORD_PTR data) { return (data & 1) != 0; }
// Slot 5 is stored as 11 and slot 0 as 1, so a row with slot 0 is not taken for a row without
// data.
DWORD_PTR SlotData(unsigned slot) { return ((DWORD_PTR)slot << 1) | 1; }
}  // namespace

unsigned CFListCtrl::RowSlot(int row) const {
    if (row < 0 || row >= CListCtrl::GetItemCount()) return ~0u;
    return SlotOfData(CListCtrl::GetItemData(row));
}

// Like RowSlot, but gives the row a slot if it has none. A row without data gets the bare form; a
// record keeps its slot in m_nSlot. For a row out of range the result is ~0u, which callers test
// before touching the store.
unsigned CFListCtrl::MakeRowSlot(int row) {
    if (row < 0 || row >= CListCtrl::GetItemCount()) return ~0u;
    DWORD_PTR data = CListCtrl::GetItemData(row);
    if (!data) {
        unsigned slot = m_pStore->NewSlot();
        CListCtrl::SetItemData(row, SlotData(slot));
        return slot;
    }
    if (IsSlotData(data)) return (unsigned)(data >> 1);
    CItem* item = reinterpret_cast<CItem*>(data);
    if (item->m_SubItems.m_nSlot == ~0u) item->m_SubItems.m_nSlot = m_pStore->NewSlot();
    return item->m_SubItems.m_nSlot;
}

// Reading a row's record turns a bare slot into a CItem. The slot number moves along, so the cells
// keep their values. A row with no data at all gives null; MakeRowItem makes a record for that
// case too.
CFListCtrl::CItem* CFListCtrl::GetRowItem(int row) {
    if (row < 0 || row >= CListCtrl::GetItemCount()) return nullptr;
    DWORD_PTR data = CListCtrl::GetItemData(row);
    if (!IsSlotData(data)) return reinterpret_cast<CItem*>(data);
    CItem* item = new CItem;
    item->m_SubItems.m_nSlot = (unsigned)(data >> 1);
    CListCtrl::SetItemData(row, (DWORD_PTR)item);
    return item;
}

CFListCtrl::CItem* CFListCtrl::MakeRowItem(int row) {
    if (row < 0 || row >= CListCtrl::GetItemCount()) return nullptr;
    if (CItem* item = GetRowItem(row)) return item;
    CItem* item = new CItem;
    item->m_SubItems.m_nSlot = m_pStore->NewSlot();
    CListCtrl::SetItemData(row, (DWORD_PTR)item);
    return item;
}

void CFListCtrl::FreeRowData(DWORD_PTR data) {
    if (!data) return;
    // Read before the delete below, since for a full record the slot number is inside it.
    unsigned slot = SlotOfData(data);
    if (slot != ~0u) m_pStore->FreeRow(slot);
    if (!IsSlotData(data)) delete reinterpret_cast<CItem*>(data);
}

void CFListCtrl::StoreValue(int row, int col, const CStoredValue& v) {
    if (!IsColumnIndex(col)) return;
    // A cell can be written in a row that was inserted without data; the row gets its slot here.
    const unsigned slot = MakeRowSlot(row);
    if (slot == ~0u) return;
    // a value set without its text leaves the text its setter made
    KeepShownText(row, col);
    uint64_t* value;
    uint8_t* kind = m_pStore->MakeKindAt(col, slot, &value);
    // A cell that has a record keeps it for good and just takes the new value. A picture forces a
    // record first, and anything else stays in the compact slot.
    if (*kind == CCellStore::kRecord)
        CCellStore::WriteRecordValue(reinterpret_cast<CSubItem*>(*value), v);
    else if (v.nType == kPicture)
        CCellStore::WriteRecordValue(CCellStore::MakeRecord(*kind, *value, col, *m_pStore), v);
    else
        m_pStore->Write(*kind, *value, v);
    // The totals marker is the shorter of the two, 10 bytes, so shorter texts cannot hold either
    // and skip the search.
    if (v.nType == VT_BSTR && v.nTextLength >= (int)sizeof kTotalsMarker - 1) {
        // markers are set by any text and never cleared
        std::string_view text(v.pText, (size_t)v.nTextLength);
        // GetRowItem is not null here, because MakeRowSlot has given the row its data. The flag
        // needs a record, so a marker text turns a bare slot into a CItem.
        if (text.find(kNewRecordMarker) != std::string_view::npos) GetRowItem(row)->m_bNewRecord = 1;
        if (text.find(kTotalsMarker) != std::string_view::npos) GetRowItem(row)->m_bTotals = 1;
    }
}

BOOL CFListCtrl::PeekCell(unsigned slot, int col, CCellValue& out) const {
    // Text and picture pointers in the result point into the store or the record, not at copies.
    // Use them before the cell is written again or a row is deleted, since that may free the text
    // or pack the arena.
    out = CCellValue();
    if (slot == ~0u) return FALSE;
    uint64_t* value;
    uint8_t* kind = m_pStore->KindAt(col, slot, &value);
    if (!kind || *kind == CCellStore::kNone) return FALSE;
    switch (*kind) {
    case CCellStore::kInt: {
        int32_t i;
        std::memcpy(&i, value, sizeof i);
        out.nType = VT_I4;
        out.nInt = i;
        break;
    }
    case CCellStore::kFloat: {
        float f;
        std::memcpy(&f, value, sizeof f);
        out.nType = VT_R4;
        out.dValue = f;
        break;
    }
    case CCellStore::kDouble: out.nType = VT_R8; std::memcpy(&out.dValue, value, sizeof out.dValue); break;
    case CCellStore::kMoney:
        out.nType = VT_CY;
        std::memcpy(&out.cyValue.m_cur.int64, value, sizeof out.cyValue.m_cur.int64);
        break;
    case CCellStore::kDateValid:
    case CCellStore::kDateInvalid:
    case CCellStore::kDateNull:
        out.nType = VT_DATE;
        std::memcpy(&out.dtValue.m_dt, value, sizeof out.dtValue.m_dt);
        out.dtValue.SetStatus(*kind == CCellStore::kDateValid  ? COleDateTime::valid
                              : *kind == CCellStore::kDateNull ? COleDateTime::null
                                                               : COleDateTime::invalid);
        break;
    case CCellStore::kText:
    case CCellStore::kTextOwn: {
        const char* rec = reinterpret_cast<const char*>(*value);
        out.nType = VT_BSTR;
        out.pText = CCellStore::TextBytes(rec);
        out.nTextLength = (int)CCellStore::TextLength(rec);
        break;
    }
    case CCellStore::kRecord: {
        const CSubItem* s = reinterpret_cast<const CSubItem*>(*value);
        // A record made for an attribute alone holds no value and counts as an empty cell.
        if (!s->m_pValue) return FALSE;
        out.nType = s->m_nType;
        switch (s->m_nType) {
        case VT_I4: out.nInt = *static_cast<const int*>(s->m_pValue); break;
        case VT_R4: out.dValue = *static_cast<const float*>(s->m_pValue); break;
        case VT_R8: out.dValue = *static_cast<const double*>(s->m_pValue); break;
        case VT_CY: out.cyValue = *static_cast<const COleCurrency*>(s->m_pValue); break;
        case VT_DATE: out.dtValue = *static_cast<const COleDateTime*>(s->m_pValue); break;
        case VT_BSTR: {
            const CString* t = static_cast<const CString*>(s->m_pValue);
            out.pText = t->GetString();
            out.nTextLength = t->GetLength();
            break;
        }
        case kPicture:
            out.pBytes = static_cast<const BYTE*>(s->m_pValue);
            out.nBytes = s->m_nValueSize;
            break;
        default: out.nType = 0; return FALSE;
        }
        break;
    }
    default: return FALSE;
    }
    return TRUE;
}

BOOL CFListCtrl::ReadValue(int row, int col, CCellValue& out) {
    out = CCellValue();
    return PeekCell(RowSlot(row), col, out);
}

// Gives every valid cell a record, also an empty one, and so costs memory per cell asked for.
// FindSubItem looks without making anything, and ExistingSubItem makes a record just for cells
// that hold a value.
CFListCtrl::CSubItem* CFListCtrl::GetSubItem(int row, int col) {
    if (!IsColumnIndex(col)) return nullptr;
    const unsigned slot = MakeRowSlot(row);
    if (slot == ~0u) return nullptr;
    uint64_t* value;
    uint8_t* kind = m_pStore->MakeKindAt(col, slot, &value);
    if (*kind == CCellStore::kRecord) return reinterpret_cast<CSubItem*>(*value);
    // the record's value may be changed in place: the text stays as it was made
    KeepShownText(row, col);
    return CCellStore::MakeRecord(*kind, *value, col, *m_pStore);
}

CFListCtrl::CSubItem* CFListCtrl::FindSubItem(int row, int col) {
    const unsigned slot = RowSlot(row);
    if (slot == ~0u) return nullptr;
    uint64_t* value;
    uint8_t* kind = m_pStore->KindAt(col, slot, &value);
    if (!kind || *kind != CCellStore::kRecord) return nullptr;
    return reinterpret_cast<CSubItem*>(*value);
}

CFListCtrl::CSubItem* CFListCtrl::ExistingSubItem(int row, int col) {
    const unsigned slot = RowSlot(row);
    if (slot == ~0u) return nullptr;
    uint64_t* value;
    uint8_t* kind = m_pStore->KindAt(col, slot, &value);
    if (!kind || *kind == CCellStore::kNone) return nullptr;
    if (*kind == CCellStore::kRecord) return reinterpret_cast<CSubItem*>(*value);
    // The text has to be fixed while the value is still in the slot, as in GetSubItem.
    KeepShownText(row, col);
    return CCellStore::MakeRecord(*kind, *value, col, *m_pStore);
}

// ---------------------------------------------------------------- texts shown

namespace {
int DecimalsOf(const CDWordArray& kinds, int col) {
    // Kind 0 means nothing was set and gives 6 decimals, so a column cannot ask for none this way.
    // A column beyond the array counts as 0.
    int kind = col >= 0 && col < (int)kinds.GetSize() ? (int)kinds[col] : 0;
    return kind > 0 ? kind : 6;
}
CString RealText(double value, int decimals) {
    CString text;
    // With 2 decimals 1234.5 becomes "1234,50". No thousands separator is added, so the one point
    // in the text is the decimal point.
    text.Format("%.*f", decimals, value);
    text.Replace('.', ',');
    return text;
}
int DateModeOf(int mode) { return mode >= 0 && mode < 5 ? mode : 0; }
CString DateText(const COleDateTime& value, int mode) {
    // Null and invalid dates show as an empty text. The value itself keeps its status in the cell.
    if (value.GetStatus() != COleDateTime::valid) return CString();
    static const char* const kModes[] = {"%d.%m.%Y", "%d.%m.%Y %H:%M:%S", "%H:%M:%S", "%H:%M", "%Y%m%d%H%M"};
    // DateModeOf turns a mode outside 0-4 into 0, which keeps the index inside the table.
    return value.Format(kModes[DateModeOf(mode)]);
}
}  // namespace

CString CFListCtrl::FormatReal(double value, int col) const { return RealText(value, DecimalsOf(m_ColumnKinds, col)); }

CString CFListCtrl::FormatDate(const COleDateTime& value) const { return DateText(value, m_nDateMode); }

uint8_t CFListCtrl::RealForm(int col) const {
    // more decimals than a form holds: as many as it holds (nobody shows more)
    return (uint8_t)(kShownReal + std::min(DecimalsOf(m_ColumnKinds, col), kMaxShownDecimals));
}

CString CFListCtrl::ShownText(unsigned slot, int col) const {
    const uint8_t* form = slot == ~0u ? nullptr : m_pStore->ShownAt(col, slot);
    CCellValue v;
    // The result is also empty when the list control keeps the text itself, so an empty result
    // does not mean that the cell shows nothing.
    if (!form || *form == kShownKept || !PeekCell(slot, col, v)) return CString();
    return FormatShown(*form, v);
}

CString CFListCtrl::FormatShown(uint8_t form, const CCellValue& v) {
    CString text;
    switch (form) {
    case kShownInt: text.Format("%d", v.nInt); return text;
    case kShownDot6: text.Format("%6f", v.dValue); return text;
    case kShownMoney: FormatMoneyText(v.cyValue, text); return text;
    case kShownMoneyTrimmed:
        FormatMoneyText(v.cyValue, text);
        text.Trim();
        return text;
    case kShownText: return CString(v.pText, v.nTextLength);
    case kShownTextOneLine: return WithoutLineBreaks(CString(v.pText, v.nTextLength));
    default: break;
    }
    // Reals are tested before dates because their codes are above kShownDate too: 0x42 gives 2
    // decimals, 0x13 gives date mode 3. Both subtractions undo what RealForm and the date setters
    // added.
    if (form >= kShownReal) return RealText(v.dValue, form - kShownReal);
    if (form >= kShownDate) return DateText(v.dtValue, form - kShownDate);
    return CString();
}

void CFListCtrl::KeepShownText(int row, int col) {
    const unsigned slot = RowSlot(row);
    uint8_t* form = slot == ~0u ? nullptr : m_pStore->ShownAt(col, slot);
    if (!form || *form == kShownKept) return;
    // Made before the form is reset, as ShownText returns nothing for kShownKept. From here on the
    // list control holds the text and no longer asks for it, whatever happens to the value.
    CString text = ShownText(slot, col);
    *form = kShownKept;
    CListCtrl::SetItemText(row, col, text);
}

void CFListCtrl::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(pNMHDR)->item;
    // The list control also asks for images or states through this message; just the text is
    // answered.
    if (!(item.mask & LVIF_TEXT)) return;
    // the list control copies the text before it asks again
    thread_local CString text;
    // lParam is the row's data, so the slot comes straight from it without a lookup by row. The
    // text is held in a variable that outlives the handler, because the control reads the pointer
    // after the return.
    text = ShownText(SlotOfData((DWORD_PTR)item.lParam), item.iSubItem);
    item.pszText = const_cast<char*>(text.GetString());
}

// The value goes in first, then the shown form, then the list control is
// told to ask; a cell with a record of its own keeps its text (its value may
// be changed in place).
void CFListCtrl::SetShown(int row, int col, const CStoredValue& v, uint8_t form) {
    if (!IsColumnIndex(col) || row < 0 || row >= CListCtrl::GetItemCount()) return;
    const unsigned slot = MakeRowSlot(row);
    if (slot == ~0u) return;
    if (uint8_t* old = m_pStore->ShownAt(col, slot)) *old = kShownKept;  // its text is replaced anyway
    StoreValue(row, col, v);
    uint64_t* value;
    // Looked up again after StoreValue, which may have made the column or block, or turned the
    // cell into a record.
    uint8_t* kind = m_pStore->KindAt(col, slot, &value);
    uint8_t* shown = m_pStore->ShownAt(col, slot);
    if (!kind || !shown) return;
    *shown = form;
    if (*kind != CCellStore::kRecord) {
        CListCtrl::SetItemText(row, col, LPSTR_TEXTCALLBACK);
        return;
    }
    // The form was set just above so that ShownText can use it once. Then it goes back to kept and
    // the finished text is handed to the list control.
    CString text = ShownText(slot, col);
    *shown = kShownKept;
    CListCtrl::SetItemText(row, col, text);
}

int CFListCtrl::InsertShown(int row, const CStoredValue& v, uint8_t form) {
    if (!IsColumnIndex(0)) {
        // no column keeps the value: its text is made now, as the form makes it
        CCellValue shown;
        // A picture is not carried over; the forms passed in here are for numbers, dates and
        // texts.
        shown.nType = v.nType;
        shown.nInt = v.nInt;
        shown.dValue = v.dValue;
        shown.cyValue.m_cur.int64 = v.cy;
        shown.dtValue.m_dt = v.date;
        shown.dtValue.SetStatus((COleDateTime::DateTimeStatus)v.dateStatus);
        shown.pText = v.pText;
        shown.nTextLength = v.nTextLength;
        return InsertRow(row, FormatShown(form, shown), v);
    }
    // The row goes in before it has data, and its slot and value follow at once. A negative index
    // means that the control refused the row, and then no slot is taken.
    int index = CListCtrl::InsertItem(row, LPSTR_TEXTCALLBACK);
    if (index < 0) return index;
    CListCtrl::SetItemData(index, SlotData(m_pStore->NewSlot()));
    SetShown(index, 0, v, form);
    // The control's index, not the row asked for: a row past the end is appended, and a sorted
    // list places it itself. Callers should go on with this number.
    return index;
}

// ---------------------------------------------------------------- inserting rows

int CFListCtrl::InsertRow(int row, const CString& text, const CStoredValue& v) {
    // For texts that do not come from the value: the list control keeps the text and the cell's
    // form stays kShownKept. The value is stored just when a first column exists.
    int index = CListCtrl::InsertItem(row, text);
    if (index < 0) return index;
    CListCtrl::SetItemData(index, SlotData(m_pStore->NewSlot()));
    if (IsColumnIndex(0)) StoreValue(index, 0, v);
    return index;
}

int CFListCtrl::InsertItem(int row, int value) { return InsertShown(row, CStoredValue::Int(value), kShownInt); }
int CFListCtrl::InsertItem(int row, short value) { return InsertItem(row, (int)value); }
int CFListCtrl::InsertItem(int row, float value) { return InsertShown(row, CStoredValue::Float(value), RealForm(0)); }
// A double inserted as a row shows six decimals with a point, 1.5 as "1.500000". SetItemText shows
// the same value with the column's decimals and a comma, so with 2 decimals as "1,50".
int CFListCtrl::InsertItem(int row, double value) { return InsertShown(row, CStoredValue::Double(value), kShownDot6); }
int CFListCtrl::InsertItem(int row, COleCurrency value) {
    return InsertShown(row, CStoredValue::Money(value), kShownMoney);
}
int CFListCtrl::InsertItem(int row, COleDateTime value) {
    if (value.GetStatus() != COleDateTime::valid) {
        // A date without a valid status is stored as a fixed day in 1900 marked null, and the cell
        // shows nothing. Readers get the null status back, so the day itself must not be taken for
        // a date.
        COleDateTime empty(1900, 1, 1, 1, 1, 1);
        empty.SetStatus(COleDateTime::null);
        return InsertRow(row, CString(), CStoredValue::Date(empty));
    }
    return InsertShown(row, CStoredValue::Date(value), (uint8_t)(kShownDate + DateModeOf(m_nDateMode)));
}
int CFListCtrl::InsertItem(int row, const char* value) { return InsertItem(row, CString(value)); }
int CFListCtrl::InsertItem(int row, CString value) { return InsertShown(row, CStoredValue::Text(value), kShownText); }

int CFListCtrl::InsertItem(int row, VARIANT value) {
    // Without columns there is no type to match: reported as a mismatch.
    if (ColonTips.IsEmpty() || value.vt != (VARTYPE)ColonTips[0]) {
        // The variant's type must equal the first column's type exactly; an integer for a double
        // column is not converted. No row is inserted.
        AfxMessageBox("Kolon Tipi Uyuşmazlığı Var");
        return 0;
    }
    switch (value.vt) {
    case VT_I2: return InsertItem(row, (short)value.iVal);
    case VT_I4: return InsertItem(row, (int)value.lVal);
    case VT_R4: return InsertItem(row, value.fltVal);
    case VT_R8: return InsertItem(row, value.dblVal);
    case VT_CY: return InsertItem(row, COleCurrency(value.cyVal));
    case VT_DATE: {
        COleDateTime d(value.date);
        // The day 01.01.1900 stands for no date, at any time of day. Marked null, it goes on to
        // the overload above and shows as an empty cell.
        if (d.Format("%d.%m.%Y") == "01.01.1900") d.SetStatus(COleDateTime::null);
        return InsertItem(row, d);
    }
    case VT_BSTR: return InsertItem(row, value.strVal);
    default: AfxMessageBox("list control Hata InsertItem"); return -1;
    }
}

// ---------------------------------------------------------------- values with their text

void CFListCtrl::SetCell(int row, int col, const CString& text, const CStoredValue& v) {
    if (!IsColumnIndex(col) || row < 0 || row >= CListCtrl::GetItemCount()) return;
    const unsigned slot = RowSlot(row);
    // Dropping the form first keeps StoreValue from making the old text only for it to be replaced
    // two lines below.
    if (uint8_t* old = slot == ~0u ? nullptr : m_pStore->ShownAt(col, slot)) *old = kShownKept;  // replaced next
    StoreValue(row, col, v);
    CListCtrl::SetItemText(row, col, text);
}

void CFListCtrl::SetItemText(int row, int col, int value) { SetShown(row, col, CStoredValue::Int(value), kShownInt); }
void CFListCtrl::SetItemText(int row, int col, short value) { SetItemText(row, col, (int)value); }
void CFListCtrl::SetItemText(int row, int col, float value) { SetShown(row, col, CStoredValue::Float(value), RealForm(col)); }
void CFListCtrl::SetItemText(int row, int col, double value) {
    SetShown(row, col, CStoredValue::Double(value), RealForm(col));
}
void CFListCtrl::SetItemText(int row, int col, COleCurrency value) {
    SetShown(row, col, CStoredValue::Money(value), kShownMoneyTrimmed);
}
void CFListCtrl::SetItemText(int row, int col, COleDateTime value) {
    if (value.GetStatus() != COleDateTime::valid) {
        SetCell(row, col, CString(), CStoredValue::Date(value));
        return;
    }
    // The value stays in the cell with the null status, so GetItemValue returns a null date and a
    // date control is cleared rather than set to 1900.
    if (IsEmptyDate(value)) {
        value.SetStatus(COleDateTime::null);
        SetCell(row, col, CString(), CStoredValue::Date(value));
        return;
    }
    SetShown(row, col, CStoredValue::Date(value), (uint8_t)(kShownDate + DateModeOf(m_nDateMode)));
}
void CFListCtrl::SetItemText(int row, int col, const char* value) {
    CString text(value);
    // A C string is shown as it is, line breaks included; the CString overload below shows
    // "a\r\nb" as "a b". In both cases the stored value keeps its breaks and GetItemValue returns
    // them.
    SetShown(row, col, CStoredValue::Text(text), kShownText);
}
void CFListCtrl::SetItemText(int row, int col, CString value) {
    SetShown(row, col, CStoredValue::Text(value), kShownTextOneLine);
}

void CFListCtrl::SetItemText(int row, int col, VARIANT value) {
    if (!IsColumnIndex(col)) return;
    int type = (int)ColonTips[col];
    // No conversion between types: the message names the field and both type numbers, and the cell
    // keeps its old value and text.
    if (value.vt != type) {
        CString field = col < (int)m_FieldNames.GetSize() ? m_FieldNames[col] : CString();
        CString text;
        text.Format("KolonAdi = %s Nolu Kolonda Uyuşmazlık Var ColonTips.GetAt(nSubItem) = %d vr.vt = %d", field, type,
                    (int)value.vt);
        AfxMessageBox(text);
        return;
    }
    switch (value.vt) {
    case VT_NULL: SetItemText(row, col, CString()); break;
    case VT_I2: SetItemText(row, col, (short)value.iVal); break;
    case VT_I4: SetItemText(row, col, (int)value.lVal); break;
    case VT_R4: SetItemText(row, col, value.fltVal); break;
    case VT_R8: SetItemText(row, col, value.dblVal); break;
    case VT_CY: SetItemText(row, col, COleCurrency(value.cyVal)); break;
    case VT_DATE: SetItemText(row, col, COleDateTime(value.date)); break;
    case VT_BSTR: SetItemText(row, col, value.strVal); break;
    default:
        // Bytes are stored as a picture and leave the cell's text alone. The row is tested here
        // because no setter further down the line does it with a message.
        if (value.IsBytes() && row >= 0 && row < CListCtrl::GetItemCount())
            StoreValue(row, col, CStoredValue::Picture(value.arrayVal.data(), (int)value.arrayVal.size()));
        break;
    }
}

namespace {
// The setters by field name: an unknown name changes nothing.
template <class T>
void SetByName(CFListCtrl& list, int row, const CString& field, T value) {
    // The first column with that name is taken. The template picks the SetItemText overload by the
    // value's type, so a short or a float is treated as in a call by index.
    int col = list.FindColumn(field);
    if (col >= 0) list.SetItemText(row, col, value);
}
}  // namespace

void CFListCtrl::SetItemText(int row, CString field, CString value) { SetByName(*this, row, field, value); }
void CFListCtrl::SetItemText(int row, CString field, short value) { SetByName(*this, row, field, value); }
void CFListCtrl::SetItemText(int row, CString field, int value) {
    int col = FindColumn(field);
    if (col < 0) return;
    SetItemText(row, col, value);
    // This field also colours the whole row, in addition to filling its cell. It works just for a
    // list that has a column of that name, as an unknown field returned above.
    if (field == "RENK") SetItemColor(row, value);
}
void CFListCtrl::SetItemText(int row, CString field, float value) { SetByName(*this, row, field, value); }
void CFListCtrl::SetItemText(int row, CString field, double value) { SetByName(*this, row, field, value); }
void CFListCtrl::SetItemText(int row, CString field, const char* value) { SetByName(*this, row, field, value); }
void CFListCtrl::SetItemText(int row, CString field, COleCurrency value) { SetByName(*this, row, field, value); }
void CFListCtrl::SetItemText(int row, CString field, COleDateTime value) { SetByName(*this, row, field, value); }

// ---------------------------------------------------------------- values without display

void CFListCtrl::SetCellValue(int row, int col, short value) { StoreValue(row, col, CStoredValue::Int(value)); }
// These setters change the value and leave the shown text: after storing 5 over a cell that shows
// 3, the list still shows 3 while GetItemValue returns 5.
void CFListCtrl::SetCellValue(int row, int col, int value) { StoreValue(row, col, CStoredValue::Int(value)); }
void CFListCtrl::SetCellValue(int row, int col, float value) { StoreValue(row, col, CStoredValue::Float(value)); }
void CFListCtrl::SetCellValue(int row, int col, double value) { StoreValue(row, col, CStoredValue::Double(value)); }
void CFListCtrl::SetCellValue(int row, int col, const char* value) { SetCellValue(row, col, CString(value)); }
void CFListCtrl::SetCellValue(int row, int col, CString value) { StoreValue(row, col, CStoredValue::Text(value)); }
void CFListCtrl::SetCellValue(int row, int col, COleCurrency value) { StoreValue(row, col, CStoredValue::Money(value)); }
void CFListCtrl::SetCellValue(int row, int col, COleDateTime value) { StoreValue(row, col, CStoredValue::Date(value)); }

void CFListCtrl::SetCellImage(int row, int col, VARIANT value) {
    BYTE* bytes = nullptr;
    DWORD length = 0;
    // On success the byte array belongs to this function. StoreValue copies it into the cell's
    // record, so it is freed right after.
    if (!VariantToByteArray(value, bytes, length)) return;
    StoreValue(row, col, CStoredValue::Picture(bytes, (int)length));
    delete[] bytes;
}

// ---------------------------------------------------------------- reading values

namespace {
// A stored number (integer, single, double or money) as a double; false for
// other values.
bool NumberOf(int type, int i, double d, const COleCurrency& cy, double& out) {
    // Text, dates and pictures are not numbers here, so the numeric getters return their zero for
    // them instead of parsing a text.
    switch (type) {
    case VT_I4: out = i; return true;
    case VT_R4:
    case VT_R8: out = d; return true;
    case VT_CY: out = CurrencyToDouble(cy); return true;
    default: return false;
    }
}
}  // namespace

int CFListCtrl::GetItemValue(int row, int col, int& value) {
    value = 0;
    if (!IsColumnIndex(col)) {
        AfxMessageBox("GetItemValue Field Bulunamadı");
        return value;
    }
    CCellValue v;
    double d;
    if (!ReadValue(row, col, v)) return value;
    // An integer is taken directly; other numbers are cut toward zero, 2.9 to 2 and -2.9 to -2. An
    // empty cell or a text gives 0, which looks the same as a stored 0.
    if (v.nType == VT_I4) value = v.nInt;
    else if (NumberOf(v.nType, v.nInt, v.dValue, v.cyValue, d)) value = (int)d;
    return value;
}

void CFListCtrl::GetItemValue(int row, int col, float& value) {
    double d = 0;
    // Goes through the double getter, which also shows the message for a column that does not
    // exist.
    GetItemValue(row, col, d);
    value = (float)d;
}

void CFListCtrl::GetItemValue(int row, int col, double& value) {
    value = 0;
    if (!IsColumnIndex(col)) {
        AfxMessageBox("GetItemValue Filed Bulunamadı");
        return;
    }
    CCellValue v;
    double d;
    if (ReadValue(row, col, v) && NumberOf(v.nType, v.nInt, v.dValue, v.cyValue, d)) value = d;
}

void CFListCtrl::GetItemValue(int row, int col, CString& value) {
    value.Empty();
    if (!IsColumnIndex(col)) {
        AfxMessageBox("GetItemValue Filed Bulunamadı");
        return;
    }
    CCellValue v;
    if (ReadValue(row, col, v) && v.nType == VT_BSTR) value = CString(v.pText, v.nTextLength);
}

void CFListCtrl::GetItemValue(int row, int col, COleCurrency& value) {
    value = COleCurrency();
    if (!IsColumnIndex(col)) {
        AfxMessageBox("GetItemValue Filed Bulunamadı");
        return;
    }
    if (row < 0 || row >= CListCtrl::GetItemCount()) {
        AfxMessageBox("GetItemValue(int nItem, int nSubItem, COleCurrency& Value)");
        return;
    }
    CCellValue v;
    double d;
    if (!ReadValue(row, col, v)) return;
    // Money is copied exactly in its ten-thousandths; other numbers pass through a double and are
    // converted by DoubleToCurrencyValue.
    if (v.nType == VT_CY) value = v.cyValue;
    else if (NumberOf(v.nType, v.nInt, v.dValue, v.cyValue, d)) value = DoubleToCurrencyValue(d);
}

void CFListCtrl::GetItemValue(int row, int col, COleDateTime& value) {
    value = COleDateTime();
    // A new COleDateTime counts as valid, so the status is set by hand. A missing column, an empty
    // cell and a value of another type thus all come back as a null date.
    value.SetStatus(COleDateTime::null);
    if (!IsColumnIndex(col)) {
        AfxMessageBox("GetItemValue Filed Bulunamadı");
        return;
    }
    CCellValue v;
    if (ReadValue(row, col, v) && v.nType == VT_DATE) value = v.dtValue;
}

void CFListCtrl::GetItemValue(int row, int col, CEditPara* edit) {
    COleCurrency value;
    GetItemValue(row, col, value);
    if (edit) edit->SetCurrency(value);
}

namespace {
// A getter by a name no column has shows the name first.
int ColumnOrShowName(CFListCtrl& list, const CString& field) {
    // Returns -1 for an unknown name after showing it, and the callers pass that on to the getter
    // by index.
    int col = list.FindColumn(field);
    if (col < 0) AfxMessageBox(field);
    return col;
}
}  // namespace

int CFListCtrl::GetItemValue(int row, CString field, int& value) {
    return GetItemValue(row, ColumnOrShowName(*this, field), value);
}
void CFListCtrl::GetItemValue(int row, CString field, float& value) {
    GetItemValue(row, ColumnOrShowName(*this, field), value);
}
void CFListCtrl::GetItemValue(int row, CString field, double& value) {
    GetItemValue(row, ColumnOrShowName(*this, field), value);
}
void CFListCtrl::GetItemValue(int row, CString field, CString& value) {
    GetItemValue(row, ColumnOrShowName(*this, field), value);
}
void CFListCtrl::GetItemValue(int row, CString field, COleCurrency& value) {
    GetItemValue(row, ColumnOrShowName(*this, field), value);
}
void CFListCtrl::GetItemValue(int row, CString field, COleDateTime& value) {
    GetItemValue(row, ColumnOrShowName(*this, field), value);
}
void CFListCtrl::GetItemValue(int row, CString field, CEditPara* edit) {
    GetItemValue(row, ColumnOrShowName(*this, field), edit);
}
void CFListCtrl::GetItemValue(int row, CString field, CDateTimeEdit* edit) {
    COleDateTime value;
    GetItemValue(row, ColumnOrShowName(*this, field), value);
    if (!edit) return;
    // Just the null status clears the control; a date marked invalid is passed on to SetDateTime.
    if (value.GetStatus() == COleDateTime::null) edit->Clear();
    else edit->SetDateTime(value);
}

void CFListCtrl::GetItemValue(int row, CString field, CFComboBox* combo) {
    int col = FindColumn(field);
    if (col < 0) {
        CString text;
        text.Format("%s Field Bulunamadı", field);
        AfxMessageBox(text);
        return;
    }
    if (!combo) return;
    // The old selection goes first, so a column that is neither integer nor text leaves the combo
    // without a selection rather than with the previous row's.
    combo->SetCurSel(-1);
    int type = IsColumnIndex(col) ? (int)ColonTips[col] : 0;
    if (type == VT_I4) {
        int code = 0;
        GetItemValue(row, col, code);
        // A combo filled with codes keeps them in m_Codes, so the number is matched against those;
        // otherwise it is compared with the ids kept as item data.
        if (combo->m_Codes.GetSize() > 0) combo->SelectByCode(code);
        else combo->SelectById(code);
    } else if (type == VT_BSTR) {
        CString code;
        GetItemValue(row, col, code);
        combo->SelectByCode(code);
    }
}

// ---------------------------------------------------------------- deleting

BOOL CFListCtrl::DeleteItem(int row) {
    if (row < 0 || row >= CListCtrl::GetItemCount()) return FALSE;
    DWORD_PTR data = CListCtrl::GetItemData(row);
    // The control sends notifications while it deletes. With the data at 0 a handler finds a row
    // without data instead of a record about to be freed.
    CListCtrl::SetItemData(row, 0);
    BOOL done = CListCtrl::DeleteItem(row);
    // Afterwards the slot is free for the next row, and the arena may be packed.
    FreeRowData(data);
    return done;
}

BOOL CFListCtrl::DeleteAllItems() {
    CloseEditor();
    std::vector<DWORD_PTR> rows;
    int n = CListCtrl::GetItemCount();
    rows.reserve((size_t)n);
    // Collected beforehand, since the control forgets the data along with its rows.
    for (int i = 0; i < n; ++i) rows.push_back(CListCtrl::GetItemData(i));
    BOOL done = CListCtrl::DeleteAllItems();
    // Just the CItem records are deleted one by one; a bare slot owns nothing outside the store.
    // The cells go together in Clear, which saves a pass over all columns for each row.
    for (DWORD_PTR data : rows)
        if (data && !IsSlotData(data)) delete reinterpret_cast<CItem*>(data);
    // every record went: the store starts empty
    m_pStore->Clear();
    return done;
}
