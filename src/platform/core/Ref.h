// Intrusive reference counting for nodes and actions, and the smart pointer that holds them.
#pragma once

#include <cstddef>
#include <utility>

namespace zb {

// A counted object starts with no owner; each Ptr (and each parent holding it as a child) is one
// reference, and the last one to let go deletes it. Counted objects always live on the heap.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++m_nRefCount; }
    void release() {
        if (--m_nRefCount <= 0) delete this;
    }
    int getReferenceCount() const { return m_nRefCount; }

    // A turn makes and drops small counted objects by the thousand (the actions of every fall and
    // every bounce), so the memory of small ones is kept for the next of the same size instead of
    // going back to the heap each time (Ref.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int m_nRefCount = 0;
};

template <class T> class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : m_p(p) {
        if (m_p) m_p->retain();
    }
    Ptr(const Ptr& o) : m_p(o.m_p) {
        if (m_p) m_p->retain();
    }
    Ptr(Ptr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    template <class U> Ptr(const Ptr<U>& o) : m_p(o.get()) {
        if (m_p) m_p->retain();
    }
    ~Ptr() {
        if (m_p) m_p->release();
    }

    Ptr& operator=(Ptr o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const Ptr& o) const { return m_p == o.m_p; }
    bool operator!=(const Ptr& o) const { return m_p != o.m_p; }
    bool operator==(const T* p) const { return m_p == p; }
    bool operator!=(const T* p) const { return m_p != p; }
    void reset() { Ptr().swap(*this); }
    void swap(Ptr& o) noexcept { std::swap(m_p, o.m_p); }

private:
    T* m_p = nullptr;
};

// make<T>(args...): a new counted object, held.
template <class T, class... A> Ptr<T> make(A&&... args) {
    return Ptr<T>(new T(std::forward<A>(args)...));
}

template <class T, class U> Ptr<T> ptr_cast(const Ptr<U>& p) {
    return Ptr<T>(dynamic_cast<T*>(p.get()));
}

} // namespace zb
