/*
 * Splits a growing receive text at FS and turns one complete message into a sample number and a
 * summary line. TakeMessage comes first and hands back the remainder for the next call;
 * ReadMessage then works on that single message, so values of a following one cannot mix in.
 */
#include "HemogramYeniProtocol.h"
#include "OnlineText.h"

namespace hemogram_yeni {
namespace {
// The table order is the summary order, and RBC and MCV appear twice in it. "%%" prints one
// percent sign.
const struct {
    const char* format;
    const char* marker;
} kYeniPieces[kPieceCount] = {
    {"#NE%%:%s", "V_NEU_p||"}, {"#NE#:%s", "V_NEU_c||"}, {"#BA%%:%s", "V_BAS_p||"}, {"#BA#:%s", "V_BAS_c||"},
    {"#EO%%:%s", "V_EOS_p||"}, {"#EO#:%s", "V_EOS_c||"}, {"#WBC:%s", "V_WBC||"},    {"#LY%%:%s", "V_LYM_p||"},
    {"#MO%%:%s", "V_MON_p||"}, {"#LY#:%s", "V_LYM_c||"}, {"#MO#:%s", "V_MON_c||"}, {"#RBC:%s", "V_RBC||"},
    {"#RBC:%s", "V_RBC||"},    {"#HGB:%s", "V_HGB||"},   {"#HCT:%s", "V_HCT||"},   {"#MCV:%s", "V_MCV||"},
    {"#MCV:%s", "V_MCV||"},    {"#MCH:%s", "V_MCH||"},   {"#MCHC:%s", "V_MCHC||"}, {"#RDW:%s", "V_RDW_CV||"},
    {"#PLT:%s", "V_PLT||"},    {"#MPV:%s", "V_MPV||"},   {"#PCT:%s", "V_PCT||"},   {"#PDW:%s", "V_PDW||"},
};
const char kYeniFs = (char)online_text::kControlChars[online_text::FS];
}  // namespace

bool TakeMessage(const CString& text, CString& message, CString& rest) {
    const std::string& s = text.str();
    const size_t fs = s.find(kYeniFs);
    if (fs == std::string::npos) return false;
    message = CString(s.substr(0, fs + 1));
    rest = CString(s.substr(fs + 1));
    return true;
}

Record ReadMessage(const CString& message) {
    Record r;
    // Two cuts: first the stretch from "OBR||" to "1001", then the text between the first two bars
    // inside it.
    const CString order = online_text::TextBetween(message, "OBR||", "1001");
    r.sampleText = online_text::TextBetween(order, "|", "|");
    r.sampleText.Trim();
    std::string summary;
    for (const auto& p : kYeniPieces) {
        CString piece;
        // "V_WBC||7.2|" gives "#WBC:7.2"; the label is written even when the value is empty.
        piece.Format(p.format, online_text::TextBetween(message, p.marker, "|").GetString());
        summary += piece.str();
    }
    r.summary = CString(std::move(summary));
    return r;
}
}  // namespace hemogram_yeni
