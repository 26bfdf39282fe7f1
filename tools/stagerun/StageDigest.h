// One line that sums up the world of a stage after a frame; two runs agree when their lines agree.
#pragma once
#include <cinttypes>
#include <cstdio>
#include <string>

#include "stage/Stage.h"

namespace stagedigest {

inline std::string line(const Stage& s, uint32_t frame) {
    char text[400];
    const PlayerStatus& st = *s.status;
    std::snprintf(text, sizeof text,
                  "frame=%u stageFrames=%u state=%u score=%" PRIu64 " lives=%u bombs=%u gauge=%u rate=%u"
                  " enemies=%u bosses=%u bullets=%u lasers=%u items=%u shots=%u bombsLive=%u effects=%u"
                  " player=%d,%d pc=%u",
                  frame, s.stageFrames, s.state, st.scoreCounter.score, st.lives.count, st.bombStock.count,
                  st.magicGauge.value, st.rate.rate, s.enemies.count, s.bosses.count, s.bullets.count, s.lasers.count,
                  s.items.count, s.myBullets.count, s.bombs.count, s.effects.count, s.player.x, s.player.y, s.pc);
    return text;
}

} // namespace stagedigest
