#pragma once
// Window-free helpers shared by the screens and the data classes. All text is
// cp1254; helpers that take a text by reference change it in place.
#include "platform/base/AfxBase.h"

typedef CArray<int, int> CIntArray;

// Colour palette of list rows, chart points and texts; unknown codes are white.
COLORREF ColorCodeToRgb(int code);

// Turkish letters and case.
void ToUpperTurkish(CString& text);
void ToLowerTurkish(CString& text);
void ToTitleCase(CString& text);
void TurkishToAscii(CString& text);
void MakeTurkishLikePattern(CString& text);
void ToSqlLikeText(CString& text);
void DoubleApostrophes(CString& text);

// Digits and lists.
BOOL IsDigits(const CString& text);
void KeepDigits(CString& text);
BOOL ValidateNumberList(CString& text);
CString JoinIds(const CIntArray& ids);
CString GetField(const CString& text, char separator, int n);
// Stops at the first empty field.
void SplitToArray(const CString& text, char separator, CStringArray& out);
void SplitToIntArray(const CString& text, char separator, CIntArray& out);
// Every field, empty ones included; an empty text has none.
void SplitBySeparatorChar(const CString& text, char separator, CStringArray& out);
void ReverseText(CString& text);
CString DropLastWords(const CString& text, int n);

// Tag and XML readers: plain text searches, no parser.
CString GetTagText(const CString& text, LPCTSTR startMarker, LPCTSTR endMarker);
CString GetTagTextN(const CString& text, LPCTSTR startMarker, LPCTSTR endMarker, int n);
CString GetXmlElementText(const CString& xml, LPCTSTR tag);
CString GetXmlElementTextN(const CString& xml, LPCTSTR tag, int n);
CString TakeXmlElement(CString& xml, LPCTSTR tag);
void CutAfterElement(CString& xml, LPCTSTR tag);
void DecodeHtmlEntities(CString& text);
void XmlEscape(CString& text);

// Money texts: dots between thousands, a comma before two decimals.
void FormatMoney(double value, CString& out);
void GroupThousands(CString& digits);
// The amount to whole kuruş, halves away from zero, on its ten-thousandths.
COleCurrency RoundCurrencyToKurus(const COleCurrency& value);
// The amount as it is shown: rounded to the kuruş as RoundCurrencyToKurus does.
void FormatMoneyText(const COleCurrency& value, CString& out);
CString FormatCurrencyText(const COleCurrency& value);
double CurrencyToDouble(const COleCurrency& value);
float CurrencyToFloat(const COleCurrency& value);
void DoubleToCurrency(double value, COleCurrency& out);
COleCurrency DoubleToCurrencyValue(double value);
void FloatToCurrency(float value, COleCurrency& out);
CString AmountToTurkishWords(const COleCurrency& amount, BOOL newLira);

// The reading behind ReadAmountFromWindow / ReadCurrencyFromWindow, on the
// window's text: a comma is the decimal point, dots vanish, and a text without
// a comma ends in two decimals (5 -> 5.00, 1250 -> 12.50).
BOOL ReadAmountFromText(const CString& windowText, double& out);
// FALSE, with the value unchanged, when the amount does not fit a currency.
BOOL ReadCurrencyFromText(const CString& windowText, COleCurrency& value);

// Dates.
COleDateTime ParseDateText(const CString& text);
int DaysInMonth(const COleDateTime& date);
// Without a reference the database server's time is used.
CString AgeText(const COleDateTime& birth);
CString AgeText(const COleDateTime& birth, const COleDateTime& reference);
CString AgeYearsMonthsDays(const COleDateTime& from, const COleDateTime& to);
void GetServerDate(COleDateTime& out);

// Other.
BOOL IsValidNationalId(const CString& text);
CString GetComputerNameUpper();
BOOL IsWow64();

// Files and byte arrays; paths are Windows paths of the system.
BOOL ReadFileToVariant(COleVariant& out, LPCTSTR path);
BOOL WriteVariantToFile(const COleVariant& value, LPCTSTR path);
// The caller frees the buffer with delete[].
BOOL VariantToByteArray(const COleVariant& value, BYTE*& buffer, DWORD& length);
BOOL BytesToVariant(COleVariant& out, const BYTE* bytes, DWORD length);
COleVariant BytesToVariantValue(const BYTE* bytes, DWORD length);

// Wrappers over VelkorDll.
int RegisterScreenTable(LPCTSTR screenName, LPCTSTR sql);
CString GetRegisterValue(LPCTSTR section, LPCTSTR entry);
int ShowErrorDetail(LPCTSTR message, LPCTSTR detail);
// The last system error (a socket call's errno) as "Socket Hatası : %d", with the
// system's text for it as the detail.
int ShowLastSocketError();
