#include "data/GlobalHelpers.h"
#include "platform/system/System.h"
#include "data/DllVelkor.h"
#include "platform/base/Atoi.h"
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {
// Replaces each character found in `from` by the character at the same place in `to`.
void MapChars(CString& text, const char* from, const char* to) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char* hit = std::strchr(from, text[i]);
        if (text[i] != '\0' && hit) text.SetAt(i, to[hit - from]);
    }
}

CString Safe(LPCTSTR s) { return CString(s ? s : ""); }

// The decimal separator of a "%.02f" text sits three places from its end; found
// by place so the result does not depend on the C library's numeric locale.
bool SplitFixed2(const CString& fixed, CString& whole, CString& decimals) {
    int n = fixed.GetLength();
    if (n < 4) return false;
    char sep = fixed[n - 3];
    if (sep >= '0' && sep <= '9') return false;
    whole = fixed.Left(n - 3);
    decimals = fixed.Right(2);
    return true;
}

// Reads the longest number at the start of a text of digits, '-' and '.', as
// atof would in the C locale; 0 when there is none.
double ReadLeadingNumber(const CString& t) {
    double v = 0.0;
    const char* b = t.GetString();
    std::from_chars(b, b + t.GetLength(), v);
    return v;
}

const char* const kOnes[10] = {"", "Bir", "İki", "Üç", "Dört", "Beş", "Altı", "Yedi", "Sekiz", "Dokuz"};
const char* const kTens[10] = {"", "On", "Yirmi", "Otuz", "Kırk", "Elli", "Altmış", "Yetmiş", "Seksan", "Doksan"};
const char* const kGroups[6] = {"", "Bin", "Milyon", "Milyar", "Trilyon", "Katrilyon"};

int Digit(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }
}  // namespace

COLORREF ColorCodeToRgb(int code) {
    switch (code) {
    case 1: return RGB(255, 0, 0);
    case 2: return RGB(128, 0, 64);
    case 3: return RGB(255, 255, 0);
    case 4: return RGB(0, 255, 0);
    case 5: return RGB(0, 128, 0);
    case 6: return RGB(64, 128, 128);
    case 7: return RGB(0, 64, 128);
    case 8: return RGB(0, 0, 255);
    case 10: return RGB(0, 0, 0);
    case 11: return RGB(192, 192, 192);
    case 12: return RGB(128, 128, 128);
    case 13: return RGB(247, 247, 247);
    case 14: return RGB(83, 255, 83);
    case 15: return RGB(204, 208, 220);
    case 16: return RGB(201, 201, 167);
    case 17: return RGB(179, 171, 121);
    case 18: return RGB(134, 143, 172);
    case 19: return RGB(185, 77, 40);
    case 20: return RGB(125, 255, 125);
    case 21: return RGB(255, 198, 198);
    case 22: return RGB(83, 255, 83);
    case 23: return RGB(124, 124, 233);
    case 24: return RGB(73, 88, 158);
    case 25: return RGB(255, 140, 0);
    case 26: return RGB(139, 34, 82);
    case 50: return RGB(255, 255, 224);
    default: return RGB(255, 255, 255);
    }
}

// ---- Turkish letters and case ----

void ToUpperTurkish(CString& text) {
    MapChars(text, "iıçğöşü", "İIÇĞÖŞÜ");
    text.MakeUpper();
}

void ToLowerTurkish(CString& text) {
    MapChars(text, "IİÇĞÖŞÜ", "ıiçğöşü");
    text.MakeLower();
}

void ToTitleCase(CString& text) {
    ToLowerTurkish(text);
    for (int i = 0; i < text.GetLength(); ++i) {
        if (i > 0 && !std::strchr(". ()", text[i - 1])) continue;
        CString one(text[i]);
        ToUpperTurkish(one);
        text.SetAt(i, one[0]);
    }
}

void TurkishToAscii(CString& text) { MapChars(text, "ÖÜİŞÇĞöüışçğ", "OUISCGouiscg"); }

void MakeTurkishLikePattern(CString& text) {
    struct Twin {
        const char* letters;
        const char* pattern;
    };
    static const Twin kTwins[] = {
        {"OÖ", "[OÖ]"}, {"UÜ", "[UÜ]"}, {"Iİ", "[Iİ]"}, {"SŞ", "[SŞ]"}, {"CÇ", "[ÇC]"}, {"GĞ", "[GĞ]"},
        {"oö", "[oö]"}, {"uü", "[uü]"}, {"iı", "[ıi]"}, {"sş", "[sş]"}, {"cç", "[cç]"}, {"gğ", "[ğg]"},
    };
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        char ch = text[i];
        const char* pattern = nullptr;
        for (const Twin& t : kTwins)
            if (ch == t.letters[0] || ch == t.letters[1]) pattern = t.pattern;
        if (pattern)
            out += pattern;
        else
            out += ch;
    }
    text = out;
}

void ToSqlLikeText(CString& text) {
    text.Remove('\'');
    text.Replace('*', '%');
}

void DoubleApostrophes(CString& text) { text.Replace("'", "''"); }

// ---- Digits and lists ----

BOOL IsDigits(const CString& text) {
    if (text.IsEmpty()) return FALSE;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9') return FALSE;
    return TRUE;
}

void KeepDigits(CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] >= '0' && text[i] <= '9') out += text[i];
    text = out;
}

BOOL ValidateNumberList(CString& text) {
    CString out;
    bool bad = false;
    for (int i = 0; i < text.GetLength() && !bad; ++i) {
        char ch = text[i];
        if (ch >= '0' && ch <= '9')
            out += ch;
        else if (ch == ',') {
            // Leading and doubled commas are dropped here, a trailing one below.
            if (!out.IsEmpty() && out[out.GetLength() - 1] != ',') out += ch;
        } else
            bad = true;
    }
    out.TrimRight(',');
    if (bad || out.IsEmpty()) {
        CString msg;
        msg.Format("Girilen [ %s ] Değeri Doğru Değil.Düzeltip Tekrar Deneyiniz", text);
        AfxMessageBox(msg);
        return FALSE;
    }
    text = out;
    return TRUE;
}

CString JoinIds(const CIntArray& ids) {
    CString out;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (i > 0) out += ',';
        out.AppendFormat("%d", ids[i]);
    }
    return out;
}

CString GetField(const CString& text, char separator, int n) {
    if (n < 0) return CString();
    int start = 0;
    for (int k = 0; k < n; ++k) {
        int p = text.Find(separator, start);
        if (p < 0) return CString();
        start = p + 1;
    }
    int end = text.Find(separator, start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

namespace {
// Fields one after the other; `stopAtEmpty` ends the walk at the first empty one.
template <class Sink>
void WalkFields(const CString& text, char separator, bool stopAtEmpty, int maxFields, Sink sink) {
    if (text.IsEmpty()) return;
    int start = 0;
    for (int k = 0; k < maxFields; ++k) {
        int p = text.Find(separator, start);
        CString field = p < 0 ? text.Mid(start) : text.Mid(start, p - start);
        if (stopAtEmpty && field.IsEmpty()) return;
        sink(field);
        if (p < 0) return;
        start = p + 1;
    }
}
}  // namespace

void SplitToArray(const CString& text, char separator, CStringArray& out) {
    WalkFields(text, separator, true, 100000, [&](const CString& f) { out.Add(f); });
}

void SplitToIntArray(const CString& text, char separator, CIntArray& out) {
    WalkFields(text, separator, true, 100000, [&](const CString& f) { out.Add(SaturatingAtoi(f)); });
}

void SplitBySeparatorChar(const CString& text, char separator, CStringArray& out) {
    WalkFields(text, separator, false, 0x7fffffff, [&](const CString& f) { out.Add(f); });
}

void ReverseText(CString& text) { text.MakeReverse(); }

CString DropLastWords(const CString& text, int n) {
    int end = text.GetLength();
    for (int k = 0; k < n; ++k) {
        int p = end - 1;
        while (p >= 0 && text[p] != ' ') --p;
        if (p < 0) return CString();
        end = p;
    }
    return text.Left(end);
}

// ---- Tag and XML readers ----

CString GetTagText(const CString& text, LPCTSTR startMarker, LPCTSTR endMarker) {
    return GetTagTextN(text, startMarker, endMarker, 1);
}

CString GetTagTextN(const CString& text, LPCTSTR startMarker, LPCTSTR endMarker, int n) {
    CString s = Safe(startMarker), e = Safe(endMarker);
    int pos = 0;
    for (int k = 1; k <= n; ++k) {
        int p = text.Find(s, pos);
        if (p < 0) return CString();
        p += s.GetLength();
        int q = text.Find(e, p);
        if (q < 0) return CString();
        if (k == n) return text.Mid(p, q - p);
        pos = q + e.GetLength();
    }
    return CString();
}

namespace {
void Markers(LPCTSTR tag, CString& open, CString& close) {
    open.Format("<%s", Safe(tag));
    close.Format("</%s>", Safe(tag));
}

// Content between the '>' that ends the start tag found at `openAt` and the next
// closing marker; -1 in `closeAt` when the element is incomplete.
CString ContentAfter(const CString& xml, int openAt, const CString& close, int& closeAt) {
    closeAt = -1;
    int gt = xml.Find('>', openAt);
    if (gt < 0) return CString();
    int q = xml.Find(close, gt + 1);
    if (q < 0) return CString();
    closeAt = q;
    return xml.Mid(gt + 1, q - gt - 1);
}
}  // namespace

CString GetXmlElementText(const CString& xml, LPCTSTR tag) {
    CString open, close;
    Markers(tag, open, close);
    int p = xml.Find(open);
    if (p < 0) return CString();
    int closeAt;
    if (xml.Find(close) >= 0) return ContentAfter(xml, p + open.GetLength(), close, closeAt);
    // Self-closing element: its attributes, or nothing when it is nil.
    p += open.GetLength();
    int q = xml.Find("/>", p);
    if (q < 0) return CString();
    CString inner = xml.Mid(p, q - p);
    if (inner.Find("xsi:nil") >= 0) return CString();
    return inner;
}

CString GetXmlElementTextN(const CString& xml, LPCTSTR tag, int n) {
    if (n < 1) return CString();
    CString open, close;
    Markers(tag, open, close);
    int pos = 0;
    for (int k = 0; k < n; ++k) {
        int p = xml.Find(open, pos);
        if (p < 0) return CString();
        pos = p + open.GetLength();
    }
    int closeAt;
    return ContentAfter(xml, pos, close, closeAt);
}

CString TakeXmlElement(CString& xml, LPCTSTR tag) {
    CString open, close;
    Markers(tag, open, close);
    int p = xml.Find(open);
    if (p < 0) return CString();
    int closeAt;
    CString content = ContentAfter(xml, p + open.GetLength(), close, closeAt);
    if (closeAt < 0) return CString();
    xml = xml.Mid(closeAt + close.GetLength());
    return content;
}

void CutAfterElement(CString& xml, LPCTSTR tag) {
    CString open, close;
    Markers(tag, open, close);
    int q = xml.Find(close);
    if (q < 0)
        xml.Empty();
    else
        xml = xml.Mid(q + close.GetLength());
}

void DecodeHtmlEntities(CString& text) {
    // One replace-all pass each, in this order: "&#38;lt;" ends as "<".
    static const char* const kPairs[][2] = {
        {"&#304;", "İ"}, {"&#351;", "ş"}, {"&#305;", "ı"}, {"&#287;", "ğ"},
        {"&#252;", "ü"}, {"&#231;", "ç"}, {"&#246;", "ö"}, {"&#220;", "Ü"},
        {"&#199;", "Ç"}, {"&#350;", "Ş"}, {"&#214;", "Ö"}, {"&#286;", "Ğ"},
        {"&#38;", "&"}, {"&lt;", "<"}, {"&gt;", ">"},
        {"&#221;", "İ"}, {"&#254;", "ş"}, {"&#253;", "ı"},
        // UTF-8 pairs that arrived undecoded.
        {"\xC4\xB0", "İ"}, {"\xC3\x96", "Ö"}, {"\xC4\x9E", "Ğ"}, {"\xC3\x9C", "Ü"},
        {"\xC5\x9E", "Ş"}, {"\xC3\x87", "Ç"}, {"\xC3\xA7", "ç"}, {"\xC5\x9F", "ş"},
        {"\xC3\xBC", "ü"}, {"\xC3\xB6", "ö"}, {"\xC4\x9F", "ğ"}, {"\xC4\xB1", "ı"},
        {"\xC3\xBE", "ş"}, {"\xC3\xBD", "ı"},
        {"\xC3", "İ"},
        {"&#253;", "ı"}, {"&#254;", "ş"},
        {"&apos;", "'"},
        {"&#196;&#177;", "ı"},
    };
    for (const auto& p : kPairs) text.Replace(p[0], p[1]);
}

void XmlEscape(CString& text) {
    // Control codes only; the letter z stays.
    static const char kRemoved[] = {30, 31, 127, 13, 9};
    for (char c : kRemoved) text.Remove(c);
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    text.Replace("\x88", "&circ;");
}

// ---- Money ----

void GroupThousands(CString& digits) {
    digits.Remove('.');
    CString sign;
    CString body = digits;
    if (body.Left(1) == "-") {
        sign = "-";
        body = body.Mid(1);
    }
    CString out;
    int n = body.GetLength();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += '.';
        out += body[i];
    }
    digits = sign + out;
}

void FormatMoney(double value, CString& out) {
    CString fixed, whole, decimals;
    fixed.Format("%.02f", value);
    if (!SplitFixed2(fixed, whole, decimals)) {
        out = fixed;  // not a finite number
        return;
    }
    GroupThousands(whole);
    out = whole + "," + decimals;
}

COleCurrency RoundCurrencyToKurus(const COleCurrency& value) {
    COleCurrency r = value;
    const int64_t v = value.m_cur.int64;
    // on the count itself: a double would put 2,065 below the half
    const uint64_t a = v < 0 ? 0 - (uint64_t)v : (uint64_t)v;
    const uint64_t kurus = a / 100 + (a % 100 >= 50 ? 1 : 0);
    r.m_cur.int64 = v < 0 ? -(int64_t)(kurus * 100) : (int64_t)(kurus * 100);
    return r;
}

namespace {
// The whole liras and the kuruş of an amount rounded to the kuruş; negative
// only when the rounded amount is.
void KurusParts(const COleCurrency& value, CString& whole, CString& decimals, bool& negative) {
    const int64_t v = RoundCurrencyToKurus(value).m_cur.int64;
    const uint64_t kurus = (v < 0 ? 0 - (uint64_t)v : (uint64_t)v) / 100;
    negative = v < 0;
    whole.Format("%llu", (unsigned long long)(kurus / 100));
    decimals.Format("%02u", (unsigned)(kurus % 100));
}
}  // namespace

void FormatMoneyText(const COleCurrency& value, CString& out) {
    CString whole, decimals;
    bool negative = false;
    KurusParts(value, whole, decimals, negative);
    GroupThousands(whole);
    out = (negative ? "-" : "") + whole + "," + decimals;
}

CString FormatCurrencyText(const COleCurrency& value) {
    CString out;
    FormatMoneyText(value, out);
    return out;
}

double CurrencyToDouble(const COleCurrency& value) { return (double)value.m_cur.int64 / 10000.0; }

float CurrencyToFloat(const COleCurrency& value) { return (float)((double)value.m_cur.int64 / 10000.0); }

namespace {
void VariantToCurrency(COleVariant v, COleCurrency& out) {
    if (SUCCEEDED(v.ChangeType(VT_CY))) {
        out = COleCurrency(v.cyVal);
    } else {
        out = COleCurrency();
        out.SetStatus(COleCurrency::invalid);
    }
}
}  // namespace

void DoubleToCurrency(double value, COleCurrency& out) { VariantToCurrency(COleVariant(value), out); }

COleCurrency DoubleToCurrencyValue(double value) {
    COleCurrency c;
    DoubleToCurrency(value, c);
    return c;
}

void FloatToCurrency(float value, COleCurrency& out) { VariantToCurrency(COleVariant(value), out); }

CString AmountToTurkishWords(const COleCurrency& amount, BOOL newLira) {
    CString whole, decimals;
    bool negative = false;
    KurusParts(amount, whole, decimals, negative);  // the kuruş the amount shows

    CString text;
    int group = 0;
    for (int end = whole.GetLength(); end > 0; end -= 3, ++group) {
        int start = end >= 3 ? end - 3 : 0;
        CString digits = whole.Mid(start, end - start);
        int len = digits.GetLength();
        int units = Digit(digits[len - 1]);
        int tens = len >= 2 ? Digit(digits[len - 2]) : 0;
        int hundreds = len >= 3 ? Digit(digits[len - 3]) : 0;
        if (units == 0 && tens == 0 && hundreds == 0) continue;
        CString words;
        if (hundreds == 1)
            words = "Yüz";
        else if (hundreds > 1)
            words.Format("%sYüz", kOnes[hundreds]);
        words += kTens[tens];
        words += kOnes[units];
        const char* groupWord = group < 6 ? kGroups[group] : "";
        if (words == "Bir" && group == 1)
            text = CString(groupWord) + text;
        else
            text = words + groupWord + text;
    }
    if (!text.IsEmpty()) text += newLira ? " YTL " : " TL ";

    CString cents = CString(kTens[Digit(decimals[0])]) + kOnes[Digit(decimals[1])];
    if (!cents.IsEmpty()) text += "ve" + cents + (newLira ? "YKr" : "Kr");
    return text;
}

BOOL ReadAmountFromText(const CString& windowText, double& out) {
    CString source = windowText.Left(49);
    CString t;
    for (int i = 0; i < source.GetLength(); ++i) {
        char ch = source[i];
        if ((ch >= '0' && ch <= '9') || ch == '-')
            t += ch;
        else if (ch == ',')
            t += '.';
    }
    if (t.Find('.') < 0) {
        // Typed without a comma: the last two digits are the decimals. A leading
        // minus stays in front, or "-1250" would read as 0 rather than -12.50.
        bool negative = t.Left(1) == "-";
        if (negative) t = t.Mid(1);
        if (t.GetLength() == 1) t += "00";
        t = "00" + t;
        t.Insert(t.GetLength() - 2, '.');
        if (negative) t = "-" + t;
    }
    out = ReadLeadingNumber(t);
    return TRUE;
}

BOOL ReadCurrencyFromText(const CString& windowText, COleCurrency& value) {
    double amount = 0.0;
    ReadAmountFromText(windowText, amount);
    COleCurrency c;
    DoubleToCurrency(amount, c);
    if (c.GetStatus() != COleCurrency::valid) return FALSE;
    value = c;
    return TRUE;
}

// ---- Dates ----

COleDateTime ParseDateText(const CString& text) {
    CStringArray parts;
    SplitToArray(text, '.', parts);
    if (parts.GetSize() < 3) {
        parts.RemoveAll();
        SplitToArray(text, '/', parts);
    }
    COleDateTime result;
    if (parts.GetSize() < 3) {
        result.SetStatus(COleDateTime::null);
        return result;
    }
    result.SetDate(SaturatingAtoi(parts[2]), SaturatingAtoi(parts[1]), SaturatingAtoi(parts[0]));
    return result;
}

int DaysInMonth(const COleDateTime& date) {
    int year = date.GetYear(), month = date.GetMonth();
    COleDateTime first(year, month, 1, 0, 0, 0);
    COleDateTime next = month == 12 ? COleDateTime(year + 1, 1, 1, 0, 0, 0) : COleDateTime(year, month + 1, 1, 0, 0, 0);
    if (first.GetStatus() != COleDateTime::valid || next.GetStatus() != COleDateTime::valid) return 0;
    return (int)std::llround((next - first).GetTotalDays());
}

CString AgeText(const COleDateTime& birth, const COleDateTime& reference) {
    long long seconds = std::llround((reference - birth).GetTotalSeconds());
    long long days = seconds / 86400;
    int years = (int)(days / 365), months = (int)(days / 30), weeks = (int)(days / 7);
    CString out;
    if (years > 0)
        out.Format("%d Yaşında", years);
    else if (months > 0)
        out.Format("%d Aylık ", months);
    else
        out.Format("%d Haftalık", weeks);
    return out;
}

CString AgeText(const COleDateTime& birth) {
    COleDateTime now;
    GetServerDate(now);
    return AgeText(birth, now);
}

CString AgeYearsMonthsDays(const COleDateTime& from, const COleDateTime& to) {
    int fy = from.GetYear(), fm = from.GetMonth(), fd = from.GetDay();
    int ty = to.GetYear(), tm = to.GetMonth(), td = to.GetDay();
    int years = 0, months = 0, days = 0;
    bool before = ty < fy || (ty == fy && (tm < fm || (tm == fm && td < fd)));
    if (!before) {
        int dayDelta = td - fd;
        years = ty - fy;
        months = tm - fm;
        days = dayDelta;
        if (dayDelta < 0) {
            // Borrow the length of from's month.
            days = DaysInMonth(from) + dayDelta;
            --months;
        }
        if (months < 0) {
            months += 12;
            --years;
        }
    }
    CString out;
    out.Format("%d Yıl %d Ay %d Gün", years, months, days);
    return out;
}

void GetServerDate(COleDateTime& out) { out = CDllVelkor::GetCurrentDateTime(); }

// ---- Other ----

BOOL IsValidNationalId(const CString& text) {
    // Exactly eleven digits: a shorter text or a letter in place of a zero must
    // not pass merely because the sums come out right.
    if (text.GetLength() != 11 || !IsDigits(text)) return FALSE;
    int d[11];
    for (int i = 0; i < 11; ++i) d[i] = text[i] - '0';
    if (d[0] == 0) return FALSE;
    int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    int even = d[1] + d[3] + d[5] + d[7];
    int firstTen = odd + even + d[9];
    if (d[10] != firstTen % 10) return FALSE;
    if (d[10] != (8 * odd) % 10) return FALSE;
    if (d[9] != ((7 * odd - even) % 10 + 10) % 10) return FALSE;
    return TRUE;
}

CString GetComputerNameUpper() {
    char name[501] = {};
    if (gethostname(name, 500) != 0) name[0] = '\0';
    name[500] = '\0';
    CString out(name);
    out.MakeUpper();
    return out;
}

BOOL IsWow64() { return FALSE; }

// ---- Files and byte arrays ----

BOOL ReadFileToVariant(COleVariant& out, LPCTSTR path) {
    CString mapped = mexor_paths::Map(Safe(path));
    FILE* f = std::fopen(mapped, "rb");
    if (!f) {
        AfxMessageBox("Dosya Erişim Hatası");
        return FALSE;
    }
    std::vector<BYTE> bytes;
    BYTE chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        AfxMessageBox("Dosya Erişim Hatası");
        return FALSE;
    }
    out = COleVariant::Bytes(bytes.data(), bytes.size());
    return TRUE;
}

BOOL WriteVariantToFile(const COleVariant& value, LPCTSTR path) {
    if (!value.IsBytes()) return FALSE;
    CString mapped = mexor_paths::Map(Safe(path));
    FILE* f = std::fopen(mapped, "wb");
    if (!f) {
        AfxMessageBox("Dosya Oluşturulamadı");
        return FALSE;
    }
    size_t n = value.arrayVal.size();
    bool ok = n == 0 || std::fwrite(value.arrayVal.data(), 1, n, f) == n;
    if (std::fclose(f) != 0) ok = false;
    return ok ? TRUE : FALSE;
}

BOOL VariantToByteArray(const COleVariant& value, BYTE*& buffer, DWORD& length) {
    if (!value.IsBytes()) return FALSE;
    size_t n = value.arrayVal.size();
    buffer = new BYTE[n ? n : 1];
    if (n) std::memcpy(buffer, value.arrayVal.data(), n);
    length = (DWORD)n;
    return TRUE;
}

BOOL BytesToVariant(COleVariant& out, const BYTE* bytes, DWORD length) {
    if (!bytes && length > 0) return FALSE;
    try {
        out = COleVariant::Bytes(bytes, length);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

COleVariant BytesToVariantValue(const BYTE* bytes, DWORD length) {
    COleVariant v;
    BytesToVariant(v, bytes, length);
    return v;
}

int RegisterScreenTable(LPCTSTR screenName, LPCTSTR sql) { return CDllVelkor::SecimEkraniEkle(screenName, sql); }

CString GetRegisterValue(LPCTSTR section, LPCTSTR entry) { return CDllVelkor::GetRegister(section, entry); }

int ShowErrorDetail(LPCTSTR message, LPCTSTR detail) { return CDllVelkor::HataGoster(message, detail); }

int ShowLastSocketError() {
    int error = errno;
    CString message;
    message.Format("Socket Hatası : %d", error);
    // The system's text is in the C locale's language; it only goes to the detail box.
    return ShowErrorDetail(message, strerror(error));
}
