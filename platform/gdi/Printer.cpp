// Printer contexts on CUPS destinations (a PDF per job, submitted when the
// document ends) and page recordings in the printer's pixels.
#include "platform/gdi/Printer.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/PageRecorder.h"
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <emf2svg.h>
#include "platform/system/Paths.h"
#include <fstream>
#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mexor_gdi {
struct PrintJob {
    std::string destination;
    int copies = 1;
    std::string media;      // the sheet's PWG name, for CUPS
    QSizeF sheetMM;         // as the PDF page: turned for landscape
    int jobId = 0;          // from StartDoc to EndDoc
    std::string title;
    QByteArray pdf;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    int pages = 0;
    bool inPage = false;
};

struct PageRecording {
    std::unique_ptr<PageRecorder> device;
    std::unique_ptr<QPainter> painter;
    RECT frame;
};
}  // namespace mexor_gdi

struct HENHMETAFILE__ {
    std::shared_ptr<const mexor_gdi::PageSteps> steps;
    std::shared_ptr<const mexor_gdi::PageGeometry> page;
    QSize size;  // the printable area it was recorded on; a file's picture: its bounds
    RECT frame;
    // a picture read from a file, drawn instead of recorded steps
    std::shared_ptr<QSvgRenderer> picture;
    RECTL bounds{0, 0, 0, 0};
};

namespace {
using mexor_gdi::PageGeometry;
using mexor_gdi::PrintJob;

const int kDpi = 600;
int Pixels(double hundredthsOfMM) { return (int)(hundredthsOfMM * kDpi / 2540.0 + 0.5); }

// A sheet in hundredths of a millimetre, by the settings' paper code.
bool SheetOfCode(int code, int& width, int& length) {
    static const struct {
        int code, width, length;
    } kSheets[] = {{DMPAPER_LETTER, 21590, 27940}, {DMPAPER_A3, 29700, 42000}, {DMPAPER_A4, 21000, 29700},
                   {DMPAPER_A5, 14800, 21000}};
    for (const auto& s : kSheets)
        if (s.code == code) {
            width = s.width;
            length = s.length;
            return true;
        }
    return false;
}

struct Dest {
    cups_dest_t* d = nullptr;
    explicit Dest(const char* name) {
        if (name && *name) d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr);
    }
    ~Dest() {
        if (d) cupsFreeDests(1, d);
    }
    Dest(const Dest&) = delete;
    Dest& operator=(const Dest&) = delete;
};

// The destination's default sheet and its margins, hundredths of a millimetre.
struct Sheet {
    int width = 21000, length = 29700;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string media;
};
Sheet DefaultSheet(cups_dest_t* d) {
    Sheet s;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d);
    cups_size_t size;
    if (info && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d, info, 0, &size)) {
        s.width = size.width;
        s.length = size.length;
        s.left = size.left;
        s.top = size.top;
        s.right = size.right;
        s.bottom = size.bottom;
        s.media = size.media;
    } else if (const char* m = cupsGetOption("media", d->num_options, d->options)) {
        pwg_media_t* pwg = pwgMediaForPWG(m);
        if (!pwg) pwg = pwgMediaForLegacy(m);
        if (!pwg) pwg = pwgMediaForPPD(m);
        if (pwg) {
            s.width = pwg->width;
            s.length = pwg->length;
        }
    }
    if (info) cupsFreeDestInfo(info);
    if (s.media.empty()) {
        pwg_media_t* pwg = pwgMediaForSize(s.width, s.length);
        if (pwg && pwg->pwg) s.media = pwg->pwg;
    }
    return s;
}
}  // namespace

// --- settings and destinations

DEVMODE* NewPrinterSettings(const char* destination) {
    Dest dest(destination);
    if (!dest.d) return nullptr;
    auto* dm = static_cast<DEVMODE*>(calloc(1, sizeof(DEVMODE)));
    if (!dm) return nullptr;
    strncpy(dm->dmDeviceName, dest.d->name, CCHDEVICENAME - 1);
    dm->dmSize = sizeof(DEVMODE);
    dm->dmFields = DM_COPIES | DM_ORIENTATION | DM_PAPERSIZE | DM_COLLATE;
    const char* copies = cupsGetOption("copies", dest.d->num_options, dest.d->options);
    dm->dmCopies = (SHORT)std::clamp(copies ? atoi(copies) : 1, 1, 9999);
    dm->dmOrientation = DMORIENT_PORTRAIT;
    Sheet s = DefaultSheet(dest.d);
    dm->dmPaperSize = DMPAPER_USER;
    for (int code : {DMPAPER_A4, DMPAPER_LETTER, DMPAPER_A3, DMPAPER_A5}) {
        int w = 0, l = 0;
        // a sheet within a millimetre of a known one is that one
        if (SheetOfCode(code, w, l) && std::abs(w - s.width) < 100 && std::abs(l - s.length) < 100) {
            dm->dmPaperSize = (SHORT)code;
            break;
        }
    }
    if (dm->dmPaperSize == DMPAPER_USER) {
        dm->dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
        dm->dmPaperWidth = (SHORT)(s.width / 10);
        dm->dmPaperLength = (SHORT)(s.length / 10);
    }
    dm->dmCollate = 1;
    return dm;
}

BOOL ListPrinters(std::vector<PrinterInfo>& out) {
    out.clear();
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (n == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return FALSE;
    for (int i = 0; i < n; ++i) {
        const cups_dest_t& d = dests[i];
        if (d.instance) continue;
        auto opt = [&](const char* name) {
            const char* v = cupsGetOption(name, d.num_options, d.options);
            return CString(v ? v : "");
        };
        PrinterInfo p;
        p.name = d.name;
        p.location = opt("printer-location");
        p.comment = opt("printer-info");
        p.model = opt("printer-make-and-model");
        p.deviceUri = opt("device-uri");
        p.isDefault = d.is_default != 0;
        p.accepting = opt("printer-is-accepting-jobs") != "false";
        CString state = opt("printer-state");
        p.state = state.IsEmpty() ? 3 : atoi(state);
        out.push_back(p);
    }
    cupsFreeDests(n, dests);
    return TRUE;
}

// --- printer contexts

BOOL CDC::CreateDC(LPCTSTR, LPCTSTR lpszDeviceName, LPCTSTR, const void* lpInitData) {
    if (m_hDC) return FALSE;
    Dest dest(lpszDeviceName);
    if (!dest.d) return FALSE;
    const DEVMODE* dm = static_cast<const DEVMODE*>(lpInitData);
    Sheet sheet = DefaultSheet(dest.d);
    auto job = std::make_shared<PrintJob>();
    job->destination = dest.d->name;
    bool landscape = false;
    if (dm) {
        // the settings' paper replaces the default sheet; its margins stay the destination's
        int w = 0, l = 0;
        if ((dm->dmFields & DM_PAPERWIDTH) && (dm->dmFields & DM_PAPERLENGTH) && dm->dmPaperWidth > 0 &&
            dm->dmPaperLength > 0) {
            w = dm->dmPaperWidth * 10;
            l = dm->dmPaperLength * 10;
        } else if (!(dm->dmFields & DM_PAPERSIZE) || !SheetOfCode(dm->dmPaperSize, w, l)) {
            w = sheet.width;
            l = sheet.length;
        }
        if (w != sheet.width || l != sheet.length) {
            sheet.width = w;
            sheet.length = l;
            pwg_media_t* pwg = pwgMediaForSize(w, l);
            sheet.media = pwg && pwg->pwg ? pwg->pwg : "";
        }
        if (dm->dmFields & DM_COPIES) job->copies = std::clamp((int)dm->dmCopies, 1, 9999);
        landscape = (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE;
    }
    job->media = sheet.media;
    auto g = std::make_shared<PageGeometry>();
    g->dpi = kDpi;
    int pw = Pixels(sheet.width), pl = Pixels(sheet.length);
    int left = Pixels(sheet.left), top = Pixels(sheet.top), right = Pixels(sheet.right), bottom = Pixels(sheet.bottom);
    if (landscape) {
        // turned a quarter counter-clockwise: the sheet's left edge is the page's bottom
        std::swap(pw, pl);
        int oldLeft = left, oldTop = top, oldRight = right, oldBottom = bottom;
        left = oldTop;
        right = oldBottom;
        top = oldRight;
        bottom = oldLeft;
    }
    job->sheetMM = landscape ? QSizeF(sheet.length / 100.0, sheet.width / 100.0)
                             : QSizeF(sheet.width / 100.0, sheet.length / 100.0);
    g->paper = QSize(pw, pl);
    g->printable = QRect(left, top, std::max(1, pw - left - right), std::max(1, pl - top - bottom));

    Core* c = m_core;
    c->page = g;
    c->job = job;
    c->size = g->printable.size();
    c->st = Core::State();
    c->st.pen = (CPen*)GetStockObject(BLACK_PEN);
    c->st.brush = (CBrush*)GetStockObject(WHITE_BRUSH);
    c->st.font = (CFont*)GetStockObject(SYSTEM_FONT);
    c->fontFor = nullptr;
    m_hDC = reinterpret_cast<HDC>(this);
    return TRUE;
}

namespace {
void ClosePainter(CDC::Core* c, PrintJob& job) {
    if (job.painter) {
        job.painter->end();
        job.painter.reset();
    }
    c->painter = nullptr;
    job.writer.reset();
    job.buffer.reset();
}

void Cancel(PrintJob& job) {
    if (job.jobId > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, job.destination.c_str(), job.jobId, 0);
    job.jobId = 0;
    job.pdf.clear();
}
}  // namespace

int CDC::StartDoc(LPCTSTR lpszDocName) {
    DOCINFO di;
    di.lpszDocName = lpszDocName;
    return StartDoc(&di);
}

int CDC::StartDoc(DOCINFO* di) {
    Core* c = m_core;
    if (!m_hDC || !c->job || c->job->jobId > 0) return SP_ERROR;
    PrintJob& job = *c->job;
    job.title = di && di->lpszDocName ? di->lpszDocName : "";
    // the job's name is UTF-8 for CUPS
    std::string title = mexor_gdi::Text(job.title.c_str(), -1).toStdString();
    cups_option_t* options = nullptr;
    int n = cupsAddIntegerOption("copies", job.copies, 0, &options);
    if (!job.media.empty()) n = cupsAddOption("media", job.media.c_str(), n, &options);
    job.jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, job.destination.c_str(), title.c_str(), n, options);
    cupsFreeOptions(n, options);
    if (job.jobId <= 0) {
        job.jobId = 0;
        return SP_ERROR;
    }
    job.pdf.clear();
    job.buffer = std::make_unique<QBuffer>(&job.pdf);
    job.buffer->open(QIODevice::WriteOnly);
    job.writer = std::make_unique<QPdfWriter>(job.buffer.get());
    job.writer->setResolution(kDpi);
    job.writer->setTitle(QString::fromStdString(title));
    job.writer->setCreator("MEXOR");
    job.writer->setPageLayout(QPageLayout(QPageSize(job.sheetMM, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    job.painter = std::make_unique<QPainter>();
    if (!job.painter->begin(job.writer.get())) {
        ClosePainter(c, job);
        Cancel(job);
        return SP_ERROR;
    }
    job.painter->setRenderHint(QPainter::Antialiasing, false);
    job.painter->setRenderHint(QPainter::TextAntialiasing, true);
    // the context's origin is the printable area's
    job.painter->translate(c->page->printable.topLeft());
    c->painter = job.painter.get();
    c->base = c->painter->worldTransform();
    c->ApplyClip();
    job.pages = 0;
    job.inPage = false;
    return job.jobId;
}

int CDC::StartPage() {
    Core* c = m_core;
    if (!c->job || !c->job->painter || c->job->inPage) return SP_ERROR;
    PrintJob& job = *c->job;
    // the first page is begun with the painter
    if (job.pages > 0 && !job.writer->newPage()) return SP_ERROR;
    ++job.pages;
    job.inPage = true;
    return 1;
}

int CDC::EndPage() {
    Core* c = m_core;
    if (!c->job || !c->job->inPage) return SP_ERROR;
    c->job->inPage = false;
    return 1;
}

int CDC::EndDoc() {
    Core* c = m_core;
    if (!c->job || c->job->jobId <= 0) return SP_ERROR;
    PrintJob& job = *c->job;
    ClosePainter(c, job);
    const char* dest = job.destination.c_str();
    std::string title = mexor_gdi::Text(job.title.c_str(), -1).toStdString();
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, dest, job.jobId, title.c_str(), CUPS_FORMAT_PDF, 1) ==
                    HTTP_STATUS_CONTINUE &&
                cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.pdf.constData(), (size_t)job.pdf.size()) ==
                    HTTP_STATUS_CONTINUE;
    // the document request is finished either way; only its answer tells whether CUPS took the job
    bool taken = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest) == IPP_STATUS_OK && sent;
    int id = job.jobId;
    if (!taken) Cancel(job);
    job.jobId = 0;
    job.pdf.clear();
    return taken ? id : SP_ERROR;
}

int CDC::AbortDoc() {
    Core* c = m_core;
    if (!c->job || c->job->jobId <= 0) return SP_ERROR;
    ClosePainter(c, *c->job);
    Cancel(*c->job);
    return 1;
}

namespace mexor_gdi {
void EndPrinter(CDC* dc) {
    CDC::Core* c = dc->Impl();
    if (c->job->jobId > 0) dc->AbortDoc();
    ClosePainter(c, *c->job);
    c->job.reset();
}

void EndRecording(CDC* dc) {
    CDC::Core* c = dc->Impl();
    if (c->recording->painter) c->recording->painter->end();
    c->painter = nullptr;
    c->recording.reset();
}
}  // namespace mexor_gdi

// --- recorded pages

CMetaFileDC::~CMetaFileDC() { DeleteDC(); }

BOOL CMetaFileDC::CreateEnhanced(CDC* pDCRef, LPCTSTR lpszFileName, LPCRECT lpBounds, LPCTSTR) {
    Core* c = Impl();
    if (m_hDC || lpszFileName) return FALSE;
    std::shared_ptr<const PageGeometry> g = pDCRef ? pDCRef->Impl()->page : nullptr;
    if (!g) {
        // a screen reference: its pixels, 96 per inch
        auto screen = std::make_shared<PageGeometry>();
        screen->dpi = 96;
        QSize s = pDCRef ? pDCRef->Impl()->size : QSize(816, 1056);
        screen->paper = s;
        screen->printable = QRect(QPoint(0, 0), s);
        g = screen;
    }
    auto rec = std::make_shared<mexor_gdi::PageRecording>();
    if (lpBounds) rec->frame = *lpBounds;
    rec->device = std::make_unique<mexor_gdi::PageRecorder>(g->printable.size(), g->dpi);
    rec->painter = std::make_unique<QPainter>();
    if (!rec->painter->begin(rec->device.get())) return FALSE;
    rec->painter->setRenderHint(QPainter::Antialiasing, false);
    rec->painter->setRenderHint(QPainter::TextAntialiasing, true);
    c->page = g;
    c->recording = rec;
    c->painter = rec->painter.get();
    c->base = QTransform();
    c->size = g->printable.size();
    c->st = Core::State();
    c->st.pen = (CPen*)GetStockObject(BLACK_PEN);
    c->st.brush = (CBrush*)GetStockObject(WHITE_BRUSH);
    c->st.font = pDCRef && pDCRef->GetSafeHdc() ? pDCRef->GetCurrentFont() : (CFont*)GetStockObject(SYSTEM_FONT);
    c->fontFor = nullptr;
    m_hDC = reinterpret_cast<HDC>(this);
    return TRUE;
}

HENHMETAFILE CMetaFileDC::CloseEnhanced() {
    Core* c = Impl();
    if (!m_hDC || !c->recording) return nullptr;
    c->recording->painter->end();
    auto* page = new HENHMETAFILE__;
    page->steps = c->recording->device->Steps();
    page->page = c->page;
    page->size = c->size;
    page->frame = c->recording->frame;
    c->painter = nullptr;
    c->recording.reset();
    DeleteDC();
    return page;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE h) {
    if (!h) return FALSE;
    delete h;
    return TRUE;
}

BOOL CDC::PlayMetaFile(HENHMETAFILE h, LPCRECT r) {
    QPainter* p = m_core->P();
    if (p && h && r && h->picture) {
        h->picture->render(p, QRectF(r->left, r->top, r->right - r->left, r->bottom - r->top));
        return TRUE;
    }
    if (!p || !h || !r || h->size.isEmpty()) return FALSE;
    p->save();
    p->translate(r->left, r->top);
    p->scale((double)(r->right - r->left) / h->size.width(), (double)(r->bottom - r->top) / h->size.height());
    mexor_gdi::PlaySteps(p, *h->steps);
    p->restore();
    return TRUE;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE h, LPCRECT r) {
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->PlayMetaFile(h, r) : FALSE;
}

BOOL GetEnhMetaFileSize(HENHMETAFILE h, SIZE* pixels, RECT* frame) {
    if (!h) return FALSE;
    if (pixels) {
        pixels->cx = h->size.width();
        pixels->cy = h->size.height();
    }
    if (frame) *frame = h->frame;
    return TRUE;
}

BOOL WriteEnhMetaFilePdf(HENHMETAFILE h, const char* path) {
    if (!h || !path || !*path || !h->page) return FALSE;
    const PageGeometry& g = *h->page;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(g.dpi);
        writer.setCreator("MEXOR");
        QSizeF mm(g.paper.width() * 25.4 / g.dpi, g.paper.height() * 25.4 / g.dpi);
        writer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p;
        if (!p.begin(&writer)) return FALSE;
        p.translate(g.printable.topLeft());
        mexor_gdi::PlaySteps(&p, *h->steps);
        p.end();
    }
    return mexor_paths::WriteOwnerOnly(path, bytes.constData(), (size_t)bytes.size());
}

// --- pictures from enhanced-metafile files

namespace {
const DWORD kEmrHeader = 1;
const DWORD kEmfSignature = 0x464D4520;  // " EMF"
const size_t kHeaderBytes = 88;
const std::streamsize kMaxMetaFileBytes = 64 << 20;

DWORD Dword(const std::string& b, size_t at) {
    return (DWORD)(unsigned char)b[at] | (DWORD)(unsigned char)b[at + 1] << 8 | (DWORD)(unsigned char)b[at + 2] << 16 |
           (DWORD)(unsigned char)b[at + 3] << 24;
}
RECTL Rectl(const std::string& b, size_t at) {
    return {(LONG)(int32_t)Dword(b, at), (LONG)(int32_t)Dword(b, at + 4), (LONG)(int32_t)Dword(b, at + 8),
            (LONG)(int32_t)Dword(b, at + 12)};
}
}  // namespace

HENHMETAFILE GetEnhMetaFile(LPCTSTR path) {
    if (!path || !*path) return nullptr;
    const CString mapped = mexor_paths::Map(path);
    if (mapped.IsEmpty()) return nullptr;
    std::ifstream in(cp1254::ToUtf8(mapped.GetString()), std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamsize size = in.tellg();
    if (size < (std::streamsize)kHeaderBytes || size > kMaxMetaFileBytes) return nullptr;
    std::string bytes((size_t)size, '\0');
    in.seekg(0);
    if (!in.read(&bytes[0], size)) return nullptr;
    // the header record first, with its signature
    if (Dword(bytes, 0) != kEmrHeader || Dword(bytes, 40) != kEmfSignature) return nullptr;
    const DWORD headerSize = Dword(bytes, 4);
    if (headerSize < kHeaderBytes || headerSize > (DWORD)size) return nullptr;
    generatorOptions options{};
    options.nameSpace = (char*)"";
    options.emfplus = true;
    options.svgDelimiter = true;
    char* svg = nullptr;
    size_t svgLength = 0;
    const int converted = emf2svg(&bytes[0], bytes.size(), &svg, &svgLength, &options);
    std::shared_ptr<QSvgRenderer> picture;
    if (converted && svg && svgLength) picture = std::make_shared<QSvgRenderer>(QByteArray(svg, (int)svgLength));
    free(svg);
    if (!picture || !picture->isValid()) return nullptr;
    auto* h = new HENHMETAFILE__;
    h->picture = std::move(picture);
    h->bounds = Rectl(bytes, 8);
    const RECTL frame = Rectl(bytes, 24);
    h->frame = {frame.left, frame.top, frame.right, frame.bottom};
    h->size = QSize(std::max<LONG>(0, h->bounds.right - h->bounds.left), std::max<LONG>(0, h->bounds.bottom - h->bounds.top));
    return h;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE h, UINT nSize, ENHMETAHEADER* header) {
    if (!h) return 0;
    if (!header) return sizeof(ENHMETAHEADER);
    if (nSize < sizeof(ENHMETAHEADER)) return 0;
    header->iType = kEmrHeader;
    header->nSize = sizeof(ENHMETAHEADER);
    header->rclBounds = h->bounds;
    header->rclFrame = {h->frame.left, h->frame.top, h->frame.right, h->frame.bottom};
    header->dSignature = kEmfSignature;
    return sizeof(ENHMETAHEADER);
}
