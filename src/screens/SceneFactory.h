// Builds a new scene object from its number.
#pragma once
#include <cstdint>

#include "core/SmartPtr.h"

class Scene;

class SceneFactory {
public:
    // An id outside the table, or a scene that could not be allocated, gives an empty pointer.
    void createScene(smart_ptr<Scene>& out, int32_t id) const;
};
