// The distance fog of a stage background: linear table fog between start and end. It keeps the
// states it set so a restored device gets them back. FOGENABLE gates everything but the colour
// and the range.
#pragma once
#include <cstdint>

#include "platform/DG.h"

class Fog : public DeviceResource {
public:
    // fogEnabled: FOGENABLE of the settings (tests pass their own).
    Fog();
    explicit Fog(bool fogEnabled);
    ~Fog() override;

    void restore() override;
    void setColor(uint32_t colour);
    void setEnable(uint32_t on);
    void setRange(float start, float end, float density);

    float start = 40.0f;
    float end = 100.0f;
    float density = 1.0f;
    uint32_t enabled = 0;
    uint32_t colour = 0;

private:
    bool gate;
};
