// Until the window layer builds a CDialog from a template, the template is
// drawn with plain Qt widgets here, one per control, at its dialog-unit rect.
#include "Render.h"
#include "platform/afx/ResourceScript.h"
#include "platform/afx/Styles.h"
#include "platform/base/CodePage.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <memory>

namespace {
QString Q(const CString& s) { return QString::fromUtf8(cp1254::ToUtf8(s.str()).c_str()); }

QWidget* MakeControl(const DialogControlTemplate& c, QWidget* parent) {
    const DWORD s = c.style;
    const CString& k = c.className;
    if (k == "Static") {
        DWORD type = s & SS_TYPEMASK;
        if (type == SS_ICON || type == SS_BITMAP || (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) ||
            type >= SS_ETCHEDHORZ) {
            auto* f = new QFrame(parent);
            f->setFrameShape(type == SS_ETCHEDHORZ ? QFrame::HLine : type == SS_ETCHEDVERT ? QFrame::VLine : QFrame::Box);
            return f;
        }
        auto* l = new QLabel(Q(c.text), parent);
        l->setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        ((s & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        l->setWordWrap(type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE);
        return l;
    }
    if (k == "Button") {
        DWORD type = s & BS_TYPEMASK;
        if (type == BS_GROUPBOX) return new QGroupBox(Q(c.text), parent);
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE)
            return new QCheckBox(Q(c.text), parent);
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return new QRadioButton(Q(c.text), parent);
        auto* b = new QPushButton(Q(c.text), parent);
        b->setDefault(type == BS_DEFPUSHBUTTON);
        return b;
    }
    if (k == "Edit" || k == "RichEdit20A") {
        if (s & ES_MULTILINE) return new QTextEdit(parent);
        auto* e = new QLineEdit(parent);
        e->setReadOnly(s & ES_READONLY);
        return e;
    }
    if (k == "ComboBox") {
        auto* cb = new QComboBox(parent);
        for (const CString& item : c.initItems) cb->addItem(Q(item));
        return cb;
    }
    if (k == "ListBox") return new QListWidget(parent);
    if (k == "SysListView32" || k == "SysTreeView32") {
        auto* t = new QTreeWidget(parent);
        t->setHeaderHidden(k == "SysTreeView32" || (s & LVS_NOCOLUMNHEADER));
        return t;
    }
    if (k == "SysTabControl32") return new QTabBar(parent);
    if (k == "SysDateTimePick32") return new QDateTimeEdit(parent);
    if (k == "msctls_progress32") return new QProgressBar(parent);
    if (k == "msctls_updown32") {
        auto* sp = new QSpinBox(parent);
        sp->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        return sp;
    }
    if (k == "ScrollBar") return new QScrollBar((s & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    if (k == "SysIPAddress32") {
        auto* e = new QLineEdit(parent);
        e->setInputMask("000.000.000.000");
        return e;
    }
    return nullptr;
}
}  // namespace

bool RenderDialogTemplate(const DialogTemplate& d, HINSTANCE module, const std::string& pngPath, std::string& error) {
    (void)module;
    if (d.cx <= 0 || d.cy <= 0) {
        error = "the dialog has no size";
        return false;
    }
    auto dialog = std::make_unique<QWidget>();
    QFont font(d.fontName.IsEmpty() ? QString("Liberation Sans") : Q(d.fontName));
    font.setPointSize(d.fontSize > 0 ? d.fontSize : 8);
    font.setBold(d.fontWeight >= 600);
    font.setItalic(d.fontItalic);
    dialog->setFont(font);
    // dialog units: a quarter of the font's average character width, an eighth of its height
    QFontMetrics fm(font);
    const double baseX = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    const double baseY = fm.height();
    auto px = [&](int du, double base, int div) { return (int)(du * base / div + 0.5); };
    dialog->setWindowTitle(Q(d.caption));
    dialog->resize(px(d.cx, baseX, 4), px(d.cy, baseY, 8));
    for (const DialogControlTemplate& c : d.controls) {
        QWidget* w = MakeControl(c, dialog.get());
        if (!w) {
            error = "control " + std::to_string(c.id) + " has the unknown class '" + c.className.str() + "'";
            return false;
        }
        int cy = c.className == "ComboBox" ? std::min(c.cy, 12) : c.cy;  // a combo's height includes its list
        w->setGeometry(px(c.x, baseX, 4), px(c.y, baseY, 8), px(c.cx, baseX, 4), px(cy, baseY, 8));
        w->setVisible(c.style & WS_VISIBLE);
        w->setEnabled(!(c.style & WS_DISABLED));
    }
    QImage image = dialog->grab().toImage();
    if (image.isNull()) {
        error = "nothing was drawn";
        return false;
    }
    if (!image.save(QString::fromStdString(pngPath), "PNG")) {
        error = "cannot write " + pngPath;
        return false;
    }
    return true;
}
