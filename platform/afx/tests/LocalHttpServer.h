/*
 * Lets a test check what a client sends and how it copes with an answer, without a real server.
 * The constructor opens a listening socket on a port the system picks and starts the thread; Url
 * gives the address to hand to the client. For a connection, Serve reads the request, stores it
 * under m_lock once it is complete, and then plays the one Answer fixed at construction. The
 * test's own thread looks at the results through Requests and WaitForClientClose, while the
 * destructor raises m_stop and joins.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for tests of the transfer control and the
// screens on it: a thread that takes one connection after the other, records
// each request and answers it as the test says (or stays silent and watches
// for the client to close).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mexor_test {

class LocalHttpServer {
public:
    // When several are set, silent wins over streamBytes, and streamBytes over chunked; body goes
    // out only when the first two are unset.
    struct Answer {
        int status = 200;
        std::string contentType = "text/xml; charset=utf-8";
        std::string body;
        bool chunked = false;      // Transfer-Encoding: chunked, in pieces of 700 bytes
        bool silent = false;       // no answer; waits for the client to close
        long long streamBytes = 0; // a body of this many 'a's, streamed
        int delayMs = 0;           // before the answer
    };
    struct Request {
        std::string method, path, body;
        std::map<std::string, std::string> headers;  // names in lower case
    };

    // The zeroed address asks for port 0, so the system picks a free one and getsockname reads it
    // back. The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns. If bind or listen fails, no thread starts and Port() stays 0.
    explicit LocalHttpServer(Answer answer) : m_answer(std::move(answer)) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_listen, (sockaddr*)&a, sizeof a) != 0 || listen(m_listen, 4) != 0) return;
        socklen_t len = sizeof a;
        getsockname(m_listen, (sockaddr*)&a, &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    // Run uses the socket and the members, so the thread has to end before either goes. It is not
    // joinable when the constructor gave up early.
    ~LocalHttpServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_listen >= 0) close(m_listen);
    }

    int Port() const { return m_port; }
    // "http://" + credentials + "127.0.0.1:<port>" + path
    std::string Url(const std::string& path, const std::string& credentials = "") const {
        return "http://" + credentials + "127.0.0.1:" + std::to_string(m_port) + path;
    }

    // A copy made under the lock, so the test can walk it while the thread adds more.
    std::vector<Request> Requests() const {
        std::lock_guard<std::mutex> g(m_lock);
        return m_requests;
    }
    // Whether the client closed a connection the server left unanswered.
    bool ClientClosed() const { return m_clientClosed; }
    // The condition is tested before waiting, so a close that came earlier returns true at once;
    // false means the time ran out.
    bool WaitForClientClose(int ms) const {
        std::unique_lock<std::mutex> g(m_lock);
        return m_changed.wait_for(g, std::chrono::milliseconds(ms), [this] { return m_clientClosed.load(); });
    }

    // A port on 127.0.0.1 where nobody listens.
    static int RefusingPort() {
        // Binding to port 0 yields a free number; the socket never listens and is closed before
        // the number is returned.
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, (sockaddr*)&a, sizeof a);
        socklen_t len = sizeof a;
        getsockname(s, (sockaddr*)&a, &len);
        close(s);
        return ntohs(a.sin_port);
    }

private:
    // Also true when the peer has closed or the socket has an error; the recv or accept that
    // follows tells which.
    bool Readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

    void Run() {
        while (!m_stop) {
            // A short wait instead of a blocking accept, so that m_stop is seen about every 20 ms.
            if (!Readable(m_listen, 20)) continue;
            int c = accept(m_listen, nullptr, nullptr);
            if (c < 0) continue;
            // Connections are served in turn: a later client waits until this one is done.
            Serve(c);
            close(c);
        }
    }

    bool ReadRequest(int c, Request& r) {
        std::string in;
        size_t headEnd = std::string::npos;
        char buf[65536];
        while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
            if (m_stop || !Readable(c, 5000)) return false;
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            in.append(buf, (size_t)n);
        }
        std::string head = in.substr(0, headEnd);
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4
        // on: "/a".
        size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        r.method = first.substr(0, sp1);
        r.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // Here at stands on the line break before a header, hence the + 2 to reach its first
        // character. With no headers lineEnd is npos and the loop does not run.
        for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
            size_t next = head.find("\r\n", at + 2);
            std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon), value = line.substr(colon + 1);
                std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                value.erase(0, value.find_first_not_of(' '));
                r.headers[name] = value;
            }
            at = next;
        }
        size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
        // The last recv of the head may have brought the start of the body too; only the rest is
        // still to be read.
        r.body = in.substr(headEnd + 4);
        while (r.body.size() < length) {
            if (m_stop || !Readable(c, 5000)) return false;
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            r.body.append(buf, (size_t)n);
        }
        return true;
    }

    static bool SendAll(int c, const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            // send may take only part of the data. MSG_NOSIGNAL turns a closed peer into an error
            // return, where SIGPIPE would end the test program.
            ssize_t n = send(c, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += (size_t)n;
        }
        return true;
    }

    void Serve(int c) {
        Request r;
        if (!ReadRequest(c, r)) return;
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_requests.push_back(r);
        }
        m_changed.notify_all();
        if (m_answer.silent) {
            char b;
            while (!m_stop) {
                if (!Readable(c, 20)) continue;
                if (recv(c, &b, 1, 0) <= 0) break;
            }
            // The loop also ends when the server is being stopped, which must not count as a close
            // by the client.
            if (!m_stop) {
                std::lock_guard<std::mutex> g(m_lock);
                m_clientClosed = true;
            }
            m_changed.notify_all();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_answer.delayMs));
        std::string head = "HTTP/1.1 " + std::to_string(m_answer.status) + " Status\r\nContent-Type: " +
                           m_answer.contentType + "\r\nConnection: close\r\n";
        if (m_answer.streamBytes > 0) {
            if (!SendAll(c, head + "Content-Length: " + std::to_string(m_answer.streamBytes) + "\r\n\r\n")) return;
            std::string block(1 << 20, 'a');
            for (long long left = m_answer.streamBytes; left > 0 && !m_stop;) {
                // For 2500000 bytes this sends two blocks of 1048576 and a last one of 402848.
                size_t n = (size_t)std::min<long long>(left, (long long)block.size());
                if (!SendAll(c, block.substr(0, n))) return;
                left -= (long long)n;
            }
            return;
        }
        if (m_answer.chunked) {
            std::string out = head + "Transfer-Encoding: chunked\r\n\r\n";
            // A body of 1500 bytes goes out as chunks of 700, 700 and 100, with the hex sizes 2bc,
            // 2bc and 64. An empty body sends just the closing chunk of size 0.
            for (size_t at = 0; at < m_answer.body.size(); at += 700) {
                std::string piece = m_answer.body.substr(at, 700);
                char size[16];
                snprintf(size, sizeof size, "%zx\r\n", piece.size());
                out += size + piece + "\r\n";
            }
            SendAll(c, out + "0\r\n\r\n");
            return;
        }
        SendAll(c, head + "Content-Length: " + std::to_string(m_answer.body.size()) + "\r\n\r\n" + m_answer.body);
    }

    Answer m_answer;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_clientClosed{false};
    std::thread m_thread;
    // Mutable, so that the const readers can lock and wait.
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<Request> m_requests;
};
}  // namespace mexor_test
