// The lock that guards the window's listener list; re-entrant for the owning thread.
#pragma once
#include <mutex>

class CLock {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual ~CLock() = default;
};

class CCriticalSection : public CLock {
public:
    void lock() override { mutex.lock(); }
    void unlock() override { mutex.unlock(); }

private:
    std::recursive_mutex mutex;
};

// Unlocks also when an exception passes through.
class ScopedLock {
public:
    explicit ScopedLock(CLock& l) : lockRef(l) { lockRef.lock(); }
    ~ScopedLock() { lockRef.unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CLock& lockRef;
};
