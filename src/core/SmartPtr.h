// The program's own reference-counted pointer: a shared count block that disposes the pointee
// with the last share when it owns it.
#pragma once
#include <cstdint>

#include "core/Exception.h"

// The count block shared by every smart_ptr of one object, whatever type the pointer names it by.
class SmartPtrCounter {
public:
    explicit SmartPtrCounter(bool owning) : owns(owning) {}
    virtual ~SmartPtrCounter() = default;
    virtual void dispose() = 0;
    // True when this was the last share; the caller then deletes the block.
    bool release() {
        if (--refs == 0) {
            if (owns) dispose();
            return true;
        }
        return false;
    }
    uint32_t refs = 1;
    bool owns;
};

template <class T>
class smart_ptr {
public:
    // The block of a T: disposing deletes through T's (virtual) destructor.
    class Counter : public SmartPtrCounter {
    public:
        Counter(T* p, bool owning) : SmartPtrCounter(owning), pointee(p) {}
        void dispose() override { delete pointee; }
        T* pointee;
    };

    smart_ptr() = default;
    explicit smart_ptr(T* p, bool owns = true) {
        if (p) reset(p, owns, nullptr);
    }
    smart_ptr(T* p, bool owns, SmartPtrCounter* deleter) {
        if (p) reset(p, owns, deleter);
    }
    smart_ptr(const smart_ptr& other) : ptr(other.ptr), cnt(other.cnt) {
        if (cnt) ++cnt->refs;
    }
    template <class U>
    smart_ptr(const smart_ptr<U>& other) : ptr(other.ptr), cnt(other.cnt) {
        if (cnt) ++cnt->refs;
    }
    ~smart_ptr() { release(); }

    smart_ptr& operator=(const smart_ptr& other) {
        if (this == &other) return *this;
        if (other.cnt) ++other.cnt->refs;
        release();
        ptr = other.ptr;
        cnt = other.cnt;
        return *this;
    }
    smart_ptr& operator=(T* p) {
        release();
        if (p) reset(p, true, nullptr);
        return *this;
    }

    T* get() const {
        if (!ptr) throw VKT::CException("error@smart_ptr  Nullポインタから取得しようとした");
        return ptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return ptr != nullptr; }
    bool isNull() const { return ptr == nullptr; }
    T* raw() const { return ptr; }
    uint32_t useCount() const { return cnt ? cnt->refs : 0; }

    void release() {
        if (cnt && cnt->release()) delete cnt;
        ptr = nullptr;
        cnt = nullptr;
    }

    void reset(T* p, bool owns, SmartPtrCounter* deleter) {
        // Drops this pointer's share like release: a block other pointers hold stays with them.
        release();
        ptr = p;
        if (deleter && !owns) {
            ptr = nullptr;
            throw VKT::CException("SyntaxException@smart_ptr  所有権がないのに解体オブジェクトが指定されている");
        }
        cnt = deleter ? deleter : new Counter(p, owns);
        cnt->refs = 1;
        cnt->owns = owns;
    }

private:
    template <class U>
    friend class smart_ptr;
    T* ptr = nullptr;
    SmartPtrCounter* cnt = nullptr;
};
