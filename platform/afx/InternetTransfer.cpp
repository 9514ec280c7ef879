// The HTTP transfer control on Qt Network. The widget holds the request, the
// answer and the read position; the wrapper only reaches them.
#include "platform/afx/InternetTransfer.h"
#include "platform/afx/ControlsImpl.h"
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace mexor_afx {
namespace {
class TransferWidget : public QWidget {
public:
    explicit TransferWidget(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::NoFocus);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!m_reply) return;
            m_failed = true;
            m_reply->abort();
        });
    }
    ~TransferWidget() override { Drop(); }

    long timeoutMs = 0;
    CString user, password;

    void Start(const CString& url, const CString& operation, const CString& data, const CString& headers) {
        Drop();
        m_answer.clear();
        m_read = 0;
        m_body.clear();
        m_failed = false;
        m_receiving = false;
        m_completed = false;
        m_done = false;
        QUrl target(Q(url), QUrl::TolerantMode);
        QNetworkRequest request;
        QString name = target.userName(QUrl::FullyDecoded), secret = target.password(QUrl::FullyDecoded);
        if (user.IsEmpty() && password.IsEmpty() && (!name.isEmpty() || !secret.isEmpty())) {
            request.setRawHeader("Authorization", "Basic " + (name + ":" + secret).toUtf8().toBase64());
        } else if (!user.IsEmpty() || !password.IsEmpty()) {
            QByteArray pair = QByteArray(cp1254::ToUtf8(user.str()).c_str()) + ":" + cp1254::ToUtf8(password.str()).c_str();
            request.setRawHeader("Authorization", "Basic " + pair.toBase64());
        }
        target.setUserInfo(QString());
        request.setUrl(target);
        // a redirect would carry the Authorization header to another address
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        for (const QString& line : Q(headers).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts)) {
            int colon = line.indexOf(':');
            if (colon <= 0) continue;
            request.setRawHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toUtf8());
        }
        QByteArray verb = QByteArray(operation.GetString()).toUpper();
        if (verb.isEmpty()) verb = "GET";
        // the form type a posted body without a type of its own is sent as
        if (verb == "POST" && !request.hasRawHeader("Content-Type"))
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        if (!target.isValid() || target.host().isEmpty()) {
            // reported from the event loop, as a failed connection is, unless
            // another request or a cancel came first
            const unsigned started = m_started;
            QTimer::singleShot(0, this, [this, started] {
                if (started == m_started) Report(icError);
            });
            return;
        }
        if (!m_manager) m_manager = new QNetworkAccessManager(this);
        QByteArray body(data.GetString(), data.GetLength());
        if (verb == "GET" && body.isEmpty()) m_reply = m_manager->get(request);
        else if (verb == "POST") m_reply = m_manager->post(request, body);
        else m_reply = m_manager->sendCustomRequest(request, verb, body);
        QNetworkReply* reply = m_reply;
        QObject::connect(reply, &QNetworkReply::readyRead, this, [this, reply] { Receive(reply); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            Restart();
            if (total > 0 && sent == total) Report(icRequestSent);
        });
        QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] { Finish(reply); });
        Restart();
    }

    // Runs a request to its end, user input held back meanwhile.
    bool RunToEnd(const CString& url) {
        Start(url, "GET", CString(), CString());
        QEventLoop loop;
        m_wait = &loop;
        if (m_reply || !m_done) loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_wait = nullptr;
        return m_completed;
    }

    CString Chunk(long size) {
        if (size <= 0 || m_read >= m_answer.size()) return CString();
        std::string part = m_answer.substr(m_read, (size_t)size);
        m_read += part.size();
        return CString(std::move(part));
    }

    void Drop() {
        ++m_started;
        m_timer.stop();
        if (!m_reply) return;
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }

private:
    void Restart() {
        if (timeoutMs > 0) m_timer.start((int)std::min<long>(timeoutMs, INT_MAX));
    }

    void Receive(QNetworkReply* reply) {
        Restart();
        m_body += reply->readAll();
        if (m_body.size() > CInternetTransfer::kMaxAnswerBytes) {
            m_failed = true;
            reply->abort();
            return;
        }
        if (!m_receiving) {
            m_receiving = true;
            Report(icReceivingResponse);
        }
    }

    void Finish(QNetworkReply* reply) {
        m_timer.stop();
        if (reply != m_reply) return;
        if (!m_failed) m_body += reply->readAll();
        m_reply = nullptr;
        reply->deleteLater();
        // a status came back: the service answered, whatever it said
        QNetworkReply::NetworkError error = reply->error();
        bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        bool completed = !m_failed && m_body.size() <= CInternetTransfer::kMaxAnswerBytes &&
                         (error == QNetworkReply::NoError ||
                          (answered && error >= QNetworkReply::ContentAccessDenied &&
                           error <= QNetworkReply::UnknownServerError));
        if (completed) m_answer = Decode(m_body, reply->header(QNetworkRequest::ContentTypeHeader).toString());
        m_body.clear();
        m_completed = completed;
        m_done = true;
        if (m_wait) {
            // the waiting caller takes a completed answer as its result
            m_wait->quit();
            if (!completed) Report(icError);
            return;
        }
        Report(completed ? icResponseCompleted : icError);
    }

    void Report(int state) {
        if (m_wait && state == icError) m_wait->quit();
        m_done = true;
        NMINETSTATECHANGED n;
        n.state = state;
        NotifyParent(this, INETN_STATECHANGED, &n.hdr);
    }

    static std::string Decode(const QByteArray& body, const QString& contentType) {
        QString charset;
        for (const QString& part : contentType.split(';')) {
            QString p = part.trimmed();
            if (p.startsWith("charset=", Qt::CaseInsensitive)) charset = p.mid(8).remove('"').trimmed().toLower();
        }
        std::string bytes(body.constData(), (size_t)body.size());
        if (charset.isEmpty() || charset == "utf-8" || charset == "utf8") return cp1254::FromUtf8(bytes);
        if (charset == "windows-1254" || charset == "cp1254") return bytes;
        QStringDecoder decoder(charset.toLatin1().constData());
        if (!decoder.isValid()) return cp1254::FromUtf8(bytes);
        QString text = decoder.decode(body);
        return cp1254::FromUtf8(text.toUtf8().toStdString());
    }

    QNetworkAccessManager* m_manager = nullptr;
    QNetworkReply* m_reply = nullptr;
    QTimer m_timer;
    QByteArray m_body;
    bool m_failed = false, m_receiving = false, m_completed = false, m_done = false;
    QEventLoop* m_wait = nullptr;
    unsigned m_started = 0;  // counts requests and cancels
    std::string m_answer;
    size_t m_read = 0;
};

TransferWidget* T(const CWnd* w) { return dynamic_cast<TransferWidget*>(w->GetWidget()); }
}  // namespace

QWidget* MakeInternetTransfer(DWORD, const char*, QWidget* parent) {
    auto* w = new TransferWidget(parent);
    w->hide();
    return w;
}
}  // namespace mexor_afx

using mexor_afx::T;

void CInternetTransfer::SetRequestTimeout(long ms) {
    MEXOR_UI_CALL(SetRequestTimeout(ms));
    if (auto* t = T(this)) t->timeoutMs = std::max(0L, ms);
}
long CInternetTransfer::GetRequestTimeout() const {
    MEXOR_UI_CALL(GetRequestTimeout());
    auto* t = T(this);
    return t ? t->timeoutMs : 0;
}
void CInternetTransfer::SetUserName(LPCTSTR user) {
    MEXOR_UI_CALL(SetUserName(user));
    if (auto* t = T(this)) t->user = user ? user : "";
}
void CInternetTransfer::SetPassword(LPCTSTR password) {
    MEXOR_UI_CALL(SetPassword(password));
    if (auto* t = T(this)) t->password = password ? password : "";
}
void CInternetTransfer::Execute(LPCTSTR url, LPCTSTR operation, const CString& data, LPCTSTR headers) {
    MEXOR_UI_CALL(Execute(url, operation, data, headers));
    if (auto* t = T(this)) t->Start(url ? url : "", operation ? operation : "", data, headers ? headers : "");
}
CString CInternetTransfer::OpenURL(LPCTSTR url) {
    MEXOR_UI_CALL(OpenURL(url));
    auto* t = T(this);
    if (!t || !t->RunToEnd(url ? url : "")) return CString();
    CString all, part;
    while (!(part = t->Chunk(1 << 20)).IsEmpty()) all += part;
    return all;
}
CString CInternetTransfer::GetChunk(long size) {
    MEXOR_UI_CALL(GetChunk(size));
    auto* t = T(this);
    return t ? t->Chunk(size) : CString();
}
void CInternetTransfer::Cancel() {
    MEXOR_UI_CALL(Cancel());
    if (auto* t = T(this)) t->Drop();
}
