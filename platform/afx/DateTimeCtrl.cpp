// Date and time pickers and CDateTimeCtrl.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComplex>

using mexor_afx::Q;
using mexor_afx::Quiet;
using mexor_afx::Rec;
using mexor_afx::WndRecord;

namespace {
const char* kShortDate = "dd.MM.yyyy";

// Windows' date picker gives its text all but a narrow drop-down button, so a
// short date fits the picker's usual 48 dialog units; the style's combo-box
// frame, margins and button would cut the year. The face that stands in for
// MS Sans Serif has wider digits: the picker sets them a little closer.
class DatePickerStyle : public QProxyStyle {
public:
    // Both rectangles come from the same button width, so text and arrow never overlap. For a
    // picker 80 pixels wide starting at 0, the arrow covers x 65 to 78 and the text x 1 to 64.
    // Other parts keep the base style's geometry.
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override {
        if (cc == CC_ComboBox && (sc == SC_ComboBoxArrow || sc == SC_ComboBoxEditField)) {
            const QRect r = opt->rect;
            // Below 28 pixels of width the button shrinks to half the picker, so the text keeps
            // some room.
            const int button = std::min(kButton, r.width() / 2);
            if (sc == SC_ComboBoxArrow) return QRect(r.right() - button, r.top() + 1, button, r.height() - 2);
            return QRect(r.left() + 1, r.top() + 1, r.width() - button - 2, r.height() - 2);
        }
        return QProxyStyle::subControlRect(cc, opt, sc, w);
    }
    static constexpr int kButton = 14;
};

// One style serves all pickers. QWidget::setStyle takes no ownership, so the application object is
// made the parent and deletes it; the QPointer then reads null and a later call makes a new one.
QStyle* PickerStyle() {
    static QPointer<DatePickerStyle> style;
    if (!style) {
        style = new DatePickerStyle;
        style->setParent(qApp);
    }
    return style;
}

// Tells the picker's owner when its calendar opens (DTN_DROPDOWN) and
// closes (DTN_CLOSEUP): the calendar is a window of its own.
class CalendarWatch : public QObject {
public:
    // The picker is the parent, so the watch is deleted with it and m_picker needs no check of its
    // own.
    explicit CalendarWatch(QDateTimeEdit* picker) : QObject(picker), m_picker(picker) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) mexor_afx::NotifyParent(m_picker, DTN_DROPDOWN, nullptr);
        if (e->type() == QEvent::Hide) mexor_afx::NotifyParent(m_picker, DTN_CLOSEUP, nullptr);
        // The events are only observed: returning true would keep the calendar from handling its
        // own show and hide.
        return false;
    }

private:
    QDateTimeEdit* m_picker;
};
}  // namespace

namespace mexor_afx {
QWidget* MakeDateTime(DWORD style, const char*, QWidget* parent) {
    auto* d = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    // DTS_TIMEFORMAT includes the DTS_UPDOWN bit, so the whole value is compared. A plain non-zero
    // test would take a date picker with up-down arrows for a time picker.
    bool time = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
    d->setDisplayFormat(time ? "HH:mm:ss" : (style & DTS_LONGDATEFORMAT) ? "dd MMMM yyyy dddd" : kShortDate);
    d->setCalendarPopup(!time && !(style & DTS_UPDOWN));
    if (d->calendarPopup()) {
        d->setStyle(PickerStyle());
        QFont closer;  // only the spacing: face and size still come from the dialog
        closer.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
        d->setFont(closer);
        // the popup is made with the calendar widget; its window is the one shown
        if (QCalendarWidget* calendar = d->calendarWidget()) calendar->window()->installEventFilter(new CalendarWatch(d));
    }
    d->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The picker is also the context object, so the connection ends when it is destroyed and the
    // captured pointer is not used after that.
    QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d, [d](const QDateTime& v) {
        NMDATETIMECHANGE n;
        n.st.wYear = (WORD)v.date().year();
        n.st.wMonth = (WORD)v.date().month();
        n.st.wDay = (WORD)v.date().day();
        // Qt numbers Monday 1 to Sunday 7, SYSTEMTIME Sunday 0 to Saturday 6. The remainder turns
        // 7 into 0 and leaves 1 to 6 alone.
        n.st.wDayOfWeek = (WORD)(v.date().dayOfWeek() % 7);
        n.st.wHour = (WORD)v.time().hour();
        n.st.wMinute = (WORD)v.time().minute();
        n.st.wSecond = (WORD)v.time().second();
        mexor_afx::NotifyParent(d, DTN_DATETIMECHANGE, &n.hdr);
    });
    return d;
}
bool IsDateTimeWidget(const QWidget* w) { return qobject_cast<const QDateTimeEdit*>(w); }
void SetDateTimeText(QWidget* w, const char* text, DWORD style) {
    auto* d = qobject_cast<QDateTimeEdit*>(w);
    if (!d) return SetTitleText(w, text, style);
    // The text must match the format now displayed. With the short date, "31.12.2024" is taken,
    // while "2024-12-31" does not parse and the picker keeps its value.
    QDateTime v = QDateTime::fromString(Q(text), d->displayFormat());
    if (v.isValid()) d->setDateTime(v);
}
CString GetDateTimeText(const QWidget* w) {
    // This is the text as displayed, so its form follows the current display format.
    if (auto* d = qobject_cast<const QDateTimeEdit*>(w)) return FromQ(d->text());
    return GetTitleText(w);
}
}  // namespace mexor_afx

// --- CDateTimeCtrl

namespace {
// Gives null when the widget is missing or is no date-time editor; the methods below test for that
// before they use it.
QDateTimeEdit* DT(const CWnd* w) { return qobject_cast<QDateTimeEdit*>(w->GetWidget()); }
}
BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysDateTimePick32", nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CDateTimeCtrl::SetTime(const COleDateTime& v) {
    MEXOR_UI_CALL(SetTime(v));
    QDateTimeEdit* d = DT(this);
    // A null or invalid date is refused and the picker keeps the value it had.
    if (!d || v.GetStatus() != COleDateTime::valid) return FALSE;
    Quiet q(d);
    d->setDateTime(QDateTime(QDate(v.GetYear(), v.GetMonth(), v.GetDay()), QTime(v.GetHour(), v.GetMinute(), v.GetSecond())));
    return TRUE;
}
BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* st) {
    MEXOR_UI_CALL(SetTime(st));
    QDateTimeEdit* d = DT(this);
    if (!d || !st) return FALSE;
    Quiet q(d);
    d->setDateTime(QDateTime(QDate(st->wYear, st->wMonth, st->wDay), QTime(st->wHour, st->wMinute, st->wSecond)));
    return TRUE;
}
DWORD CDateTimeCtrl::GetTime(COleDateTime& out) const {
    MEXOR_UI_CALL(GetTime(out));
    QDateTimeEdit* d = DT(this);
    // On an error the caller's value is left untouched, so the return code has to be checked
    // before it is used.
    if (!d) return (DWORD)GDT_ERROR;
    QDateTime v = d->dateTime();
    out.SetDateTime(v.date().year(), v.date().month(), v.date().day(), v.time().hour(), v.time().minute(), v.time().second());
    return GDT_VALID;
}
DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* st) const {
    MEXOR_UI_CALL(GetTime(st));
    QDateTimeEdit* d = DT(this);
    if (!d || !st) return (DWORD)GDT_ERROR;
    QDateTime v = d->dateTime();
    st->wYear = (WORD)v.date().year();
    st->wMonth = (WORD)v.date().month();
    st->wDay = (WORD)v.date().day();
    st->wDayOfWeek = (WORD)(v.date().dayOfWeek() % 7);
    st->wHour = (WORD)v.time().hour();
    st->wMinute = (WORD)v.time().minute();
    st->wSecond = (WORD)v.time().second();
    // The value is handed over to the whole second, and the field is cleared so that the caller
    // gets no leftover from its own structure.
    st->wMilliseconds = 0;
    return GDT_VALID;
}
BOOL CDateTimeCtrl::SetFormat(LPCTSTR f) {
    MEXOR_UI_CALL(SetFormat(f));
    QDateTimeEdit* d = DT(this);
    if (!d) return FALSE;
    // A null format goes back to a default chosen from the window's style. With no record the
    // style counts as 0, which gives the short date.
    if (!f) {
        WndRecord* r = Rec(m_hWnd);
        DWORD s = r ? r->style : 0;
        d->setDisplayFormat((s & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? "HH:mm:ss" : kShortDate);
        return TRUE;
    }
    // Windows pictures quote literals with ' as Qt does; "tt" is the AM/PM mark.
    QString q = Q(f);
    // With the mark translated, "hh:mm tt" becomes "hh:mm AP", and Qt then counts hh on the
    // 12-hour clock.
    q.replace("tt", "AP");
    d->setDisplayFormat(q);
    return TRUE;
}
BOOL CDateTimeCtrl::SetRange(const COleDateTime* lo, const COleDateTime* hi) {
    MEXOR_UI_CALL(SetRange(lo, hi));
    QDateTimeEdit* d = DT(this);
    if (!d) return FALSE;
    auto conv = [](const COleDateTime* v) {
        return QDateTime(QDate(v->GetYear(), v->GetMonth(), v->GetDay()), QTime(v->GetHour(), v->GetMinute(), v->GetSecond()));
    };
    // A null or invalid bound leaves that side as it was. Qt raises the maximum when a new minimum
    // passes it, so a range wholly above the old one also works in this order.
    if (lo && lo->GetStatus() == COleDateTime::valid) d->setMinimumDateTime(conv(lo));
    if (hi && hi->GetStatus() == COleDateTime::valid) d->setMaximumDateTime(conv(hi));
    return TRUE;
}
