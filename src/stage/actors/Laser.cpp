// Lasers: a warning line that may sweep, then widens without turning, then turns again.
#include "stage/actors/Laser.h"

#include "core/FixedPoint.h"
#include "stage/actors/Enemy.h"
#include "stage/actors/World.h"
#include "stage/script/ScriptWord.h"

namespace {
// Moves a laser through its life and keeps it in its owner's list of lasers. Setting one up puts
// it at the head of that list; each update then ages it, ends it, widens it or turns it; unlinking
// takes it out again when it is killed. The hit test stands apart and works on plain coordinates.
const SinTable sinTable;

// whole() of a 24.8 product that may exceed 32 bits.
int64_t roundWide(int64_t v) { return v >= 0 ? (v + 128) >> 8 : (v + 127) >> 8; }
} // namespace

// Views the point from both ends of the beam's base, w to each side of the origin, and needs it
// within a quarter turn inwards from each. For d = 0 (down) and the point (ox, oy + w), e1 is 896
// and e2 is 128, so it is inside. A difference of 0, along an edge, is outside.
bool insideLaserBeam(int64_t ox, int64_t oy, int32_t d, int64_t w, int64_t px, int64_t py) {
    const int64_t a = roundWide(sinTable.sine(d) * w);
    const int64_t b = roundWide(sinTable.sine((d + 256) & 1023) * w);
    const int32_t a1 = script::directionAngle(px - (ox + b), py - (oy - a));
    const int32_t a2 = script::directionAngle(px - (ox - b), py - (oy + a));
    const int32_t e1 = (a1 - d) & 0x3ff, e2 = (a2 - d) & 0x3ff;
    return e1 >= 0x300 && e2 >= 1 && e2 <= 0x100;
}

void LaserAction::init(Laser& l, const LaserSpawn& s) const {
    l.kind = s.kind;
    l.x = s.x;
    l.y = s.y;
    l.lifetime = s.lifetime;
    l.fullWidth = s.fullWidth;
    l.direction = s.direction;
    l.angularVelocity = s.angularVelocity;
    l.width = 256;
    l.frame = 0;
    l.owner = s.owner;
    l.prevInOwner = nullptr;
    if (s.owner) {
        l.nextInOwner = s.owner->firstLaser;
        if (l.nextInOwner) l.nextInOwner->prevInOwner = &l;
        s.owner->firstLaser = &l;
    } else {
        l.nextInOwner = nullptr;
    }
}

void LaserAction::update(Laser& l) const {
    l.frame = fixed::wrapAdd(l.frame, 1);
    if (l.frame >= l.lifetime) {
        world::killLaser(&l);
        return;
    }
    // A full width of 4096 adds 128 a frame: from 256 it is reached on frame 60, and turning
    // resumes on frame 61.
    if (l.frame > 30 && l.width < l.fullWidth) {
        // The last step may pass the full width.
        l.width = fixed::wrapAdd(l.width, l.fullWidth >> 5);
        return;
    }
    l.direction = fixed::wrapAdd(l.direction, l.angularVelocity);
}

void LaserAction::unlink(Laser& l) const {
    if (!l.owner) return;
    if (l.nextInOwner) l.nextInOwner->prevInOwner = l.prevInOwner;
    // A laser without a predecessor is the head, so the owner's pointer must move on instead.
    if (l.prevInOwner) l.prevInOwner->nextInOwner = l.nextInOwner;
    else l.owner->firstLaser = l.nextInOwner;
    // Clearing the owner makes a second call return at once.
    l.owner = nullptr;
    l.nextInOwner = l.prevInOwner = nullptr;
}
