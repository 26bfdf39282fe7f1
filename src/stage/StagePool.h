// The fixed pool scheme shared by the stage's eight actor pools: records in a fixed array, a doubly
// linked list of the live ones, and a stack of free slot indices reused last-freed-first.
#pragma once
#include <cstdint>

template <class T, uint16_t N>
struct StagePool {
    static constexpr uint16_t kCapacity = N;

    T records[N];
    T* head = nullptr;
    T* tail = nullptr;
    uint16_t freeStack[N];
    uint16_t count = 0;
    // Whether each slot is in the live list; a second kill of one record must not free its slot twice.
    bool live[N];
    // Records added so far: a walk that cached the list can tell that it changed.
    uint32_t adds = 0;

    void reset() {
        for (uint16_t i = 0; i < N; ++i) {
            freeStack[i] = i;
            records[i].slot = i;
            live[i] = false;
        }
        head = tail = nullptr;
        count = 0;
    }

    bool full() const { return count >= N; }

    // The record that the next add initialises (the free stack's entry at position count).
    T& nextFree() { return records[freeStack[count]]; }

    // After the record was initialised: counted and linked at the tail.
    void commitAtTail(T& r) {
        ++count;
        ++adds;
        live[r.slot] = true;
        r.prev = tail;
        r.next = nullptr;
        if (tail) tail->next = &r;
        else head = &r;
        tail = &r;
    }
    void commitAtHead(T& r) {
        ++count;
        ++adds;
        live[r.slot] = true;
        r.prev = nullptr;
        r.next = head;
        if (head) head->prev = &r;
        else tail = &r;
        head = &r;
    }

    bool isLive(const T* r) const { return r >= records && r < records + N && live[r->slot]; }

    // Returns the slot and unlinks the record; its own links stay as they were so that a walk that
    // stands on it goes on with its old next link.
    void release(T& r) {
        --count;
        freeStack[count] = r.slot;
        live[r.slot] = false;
        if (head == &r) head = r.next;
        else r.prev->next = r.next;
        if (r.next) r.next->prev = r.prev;
        else tail = r.prev;
    }

    // Visits the live records from the head to the record that was the tail when the walk began,
    // reading each next link after the visit returned.
    template <class F>
    void walk(F&& visit) {
        T* last = tail;
        for (T* r = head; r;) {
            const bool final = r == last;
            visit(*r);
            if (final) break;
            r = r->next;
        }
    }
};
