// One process-wide instance per service class, stored by main (or a screen) and reached through get().
#pragma once
#include "core/Exception.h"

template <class T>
class singleton {
public:
    static T* get() {
        if (!instance) throw VKT::CException("error@singleton  Nullポインタから取得しようとした");
        return instance;
    }
    static bool exists() { return instance != nullptr; }
    static void release() {
        T* p = instance;
        instance = nullptr;
        delete p;
    }
    static void set(T* p) { instance = p; }
    // Release any old instance, then store the new one: the start-up rule of main.
    static void replace(T* p) {
        release();
        instance = p;
    }

private:
    // Whoever stores an instance releases it: main's shutdown, and after a failed start-up the
    // application itself, while the host the services stand on still exists. Nothing deletes an
    // instance at process exit, when the host is already gone.
    static inline T* instance = nullptr;
};
