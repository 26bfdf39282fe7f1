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
    static void set(T* p) {
        keepHolder();
        instance = p;
    }
    // Release any old instance, then store the new one: the start-up rule of main.
    static void replace(T* p) {
        release();
        set(p);
    }

private:
    // Deletes an instance still alive at process exit (a start-up that failed before the shutdown).
    struct Holder {
        ~Holder() { singleton<T>::release(); }
    };
    // Naming the holder where an instance is stored makes it exist, and so be destroyed at exit,
    // for every class that ever has an instance.
    static void keepHolder() { static_cast<void>(&holder); }
    static inline T* instance = nullptr;
    static inline Holder holder{};
};
