#pragma once
// Arrays and lists in the framework's shape: index access, POSITION walking.
#include "String.h"
#include <list>
#include <map>
#include <vector>

class CObject {
public:
    virtual ~CObject() = default;
};

struct __POSITION {};
typedef __POSITION* POSITION;

template <class T, class ARG = const T&>
class CArray : public CObject {
public:
    INT_PTR GetSize() const { return (INT_PTR)m_v.size(); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_v.empty(); }
    void SetSize(INT_PTR n, INT_PTR = -1) { m_v.resize(n > 0 ? (size_t)n : 0); }
    INT_PTR Add(ARG v) { m_v.push_back(v); return GetSize() - 1; }
    INT_PTR Append(const CArray& o) { INT_PTR at = GetSize(); m_v.insert(m_v.end(), o.m_v.begin(), o.m_v.end()); return at; }
    void Copy(const CArray& o) { m_v = o.m_v; }
    const T& GetAt(INT_PTR i) const { return m_v.at((size_t)i); }
    T& GetAt(INT_PTR i) { return m_v.at((size_t)i); }
    T& ElementAt(INT_PTR i) { return m_v.at((size_t)i); }
    void SetAt(INT_PTR i, ARG v) { m_v.at((size_t)i) = v; }
    void SetAtGrow(INT_PTR i, ARG v) { if (i >= GetSize()) SetSize(i + 1); m_v[(size_t)i] = v; }
    const T& operator[](INT_PTR i) const { return GetAt(i); }
    T& operator[](INT_PTR i) { return GetAt(i); }
    void InsertAt(INT_PTR i, ARG v, INT_PTR count = 1) {
        if (i > GetSize()) SetSize(i);
        m_v.insert(m_v.begin() + i, (size_t)count, v);
    }
    void RemoveAt(INT_PTR i, INT_PTR count = 1) {
        if (i < 0 || i >= GetSize() || count <= 0) return;
        if (i + count > GetSize()) count = GetSize() - i;
        m_v.erase(m_v.begin() + i, m_v.begin() + i + count);
    }
    void RemoveAll() { m_v.clear(); }
    T* GetData() { return m_v.data(); }
    const T* GetData() const { return m_v.data(); }

    typename std::vector<T>::iterator begin() { return m_v.begin(); }
    typename std::vector<T>::iterator end() { return m_v.end(); }
    typename std::vector<T>::const_iterator begin() const { return m_v.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_v.end(); }

protected:
    std::vector<T> m_v;
};

class CStringArray : public CArray<CString, const char*> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CPtrArray : public CArray<void*, void*> {};

template <class BASE, class TYPE>
class CTypedPtrArray : public CArray<TYPE, TYPE> {};

// A doubly linked list; a POSITION is a node's address and stays valid until
// that node is removed.
template <class T, class ARG = const T&>
class CList : public CObject {
    struct Node : __POSITION {
        T data;
        Node* prev = nullptr;
        Node* next = nullptr;
        explicit Node(ARG v) : data(v) {}
    };

public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    POSITION AddHead(ARG v) { Node* n = new Node(v); Link(nullptr, n); return n; }
    POSITION AddTail(ARG v) { Node* n = new Node(v); Link(m_tail, n); return n; }
    POSITION InsertBefore(POSITION pos, ARG v) {
        if (!pos) return AddHead(v);
        Node* n = new Node(v);
        Link(N(pos)->prev, n);
        return n;
    }
    POSITION InsertAfter(POSITION pos, ARG v) {
        if (!pos) return AddTail(v);
        Node* n = new Node(v);
        Link(N(pos), n);
        return n;
    }

    T& GetHead() { return m_head->data; }
    T& GetTail() { return m_tail->data; }
    const T& GetHead() const { return m_head->data; }
    const T& GetTail() const { return m_tail->data; }
    T RemoveHead() { T v = m_head->data; RemoveAt(m_head); return v; }
    T RemoveTail() { T v = m_tail->data; RemoveAt(m_tail); return v; }

    POSITION GetHeadPosition() const { return m_head; }
    POSITION GetTailPosition() const { return m_tail; }
    T& GetNext(POSITION& pos) { Node* n = N(pos); pos = n->next; return n->data; }
    const T& GetNext(POSITION& pos) const { Node* n = N(pos); pos = n->next; return n->data; }
    T& GetPrev(POSITION& pos) { Node* n = N(pos); pos = n->prev; return n->data; }
    const T& GetPrev(POSITION& pos) const { Node* n = N(pos); pos = n->prev; return n->data; }
    T& GetAt(POSITION pos) { return N(pos)->data; }
    const T& GetAt(POSITION pos) const { return N(pos)->data; }
    void SetAt(POSITION pos, ARG v) { N(pos)->data = v; }

    void RemoveAt(POSITION pos) {
        Node* n = N(pos);
        if (!n) return;
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        delete n;
        --m_count;
    }
    void RemoveAll() {
        while (m_head) {
            Node* n = m_head;
            m_head = n->next;
            delete n;
        }
        m_tail = nullptr;
        m_count = 0;
    }
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0) return nullptr;
        Node* n = m_head;
        while (n && index-- > 0) n = n->next;
        return n;
    }
    POSITION Find(ARG v, POSITION after = nullptr) const {
        for (Node* n = after ? N(after)->next : m_head; n; n = n->next)
            if (n->data == v) return n;
        return nullptr;
    }

private:
    static Node* N(POSITION p) { return static_cast<Node*>(p); }
    void Link(Node* after, Node* n) {
        n->prev = after;
        n->next = after ? after->next : m_head;
        (n->next ? n->next->prev : m_tail) = n;
        (after ? after->next : m_head) = n;
        ++m_count;
    }
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

class CPtrList : public CList<void*, void*> {};
class CStringList : public CList<CString, const char*> {};

template <class BASE, class TYPE>
class CTypedPtrList : public CList<TYPE, TYPE> {};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    void SetAt(ARG_KEY k, ARG_VALUE v) { m_m[k] = v; }
    BOOL Lookup(ARG_KEY k, VALUE& out) const {
        auto it = m_m.find(k);
        if (it == m_m.end()) return FALSE;
        out = it->second;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY k) { return m_m[k]; }
    BOOL RemoveKey(ARG_KEY k) { return m_m.erase(k) ? TRUE : FALSE; }
    void RemoveAll() { m_m.clear(); }
    INT_PTR GetCount() const { return (INT_PTR)m_m.size(); }
    BOOL IsEmpty() const { return m_m.empty(); }
    typename std::map<KEY, VALUE>::const_iterator begin() const { return m_m.begin(); }
    typename std::map<KEY, VALUE>::const_iterator end() const { return m_m.end(); }

private:
    std::map<KEY, VALUE> m_m;
};
