// The common base of the stage's behaviour objects and script types: they are owned through it.
#pragma once

class ObjectBase {
public:
    ObjectBase() = default;
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;
    virtual ~ObjectBase() = default;
};

// The sprite vertex of the stage's shared vertex array (defined with the graphics device).
struct ScreenVertex;
