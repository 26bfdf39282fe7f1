#include "Autoplayer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Exception.h"
#include "core/Singleton.h"
#include "platform/SoundEffectTable.h"
#include "stage/script/ScriptWord.h"

namespace {

constexpr uint32_t kUp = 0x1, kDown = 0x2, kLeft = 0x4, kRight = 0x8, kShot = 0x10, kSub = 0x20, kBomb = 0x40;
// Staying first: among equal outcomes the earlier candidate wins.
constexpr uint32_t kMoves[] = {0, kLeft, kRight, kUp, kDown, kUp | kLeft, kUp | kRight, kDown | kLeft, kDown | kRight};
constexpr int kMoveCount = sizeof kMoves / sizeof kMoves[0];

// A decision every few frames; each candidate moves for a while, then the witch stands, to the horizon.
constexpr uint32_t kInterval = 4;
// Far from any danger the choice matters less, and every decision costs a fork per candidate.
constexpr uint32_t kCalmInterval = 8;
constexpr double kCalm = 40.0;
constexpr int kMoveFrames = 8;
constexpr int kHorizon = 40;
// A bomb only when every candidate is hit this soon.
constexpr int kBombWithin = 12;
// Clearance (pixels) below which a bullet, beam or body counts as danger.
constexpr double kNear = 20.0;

double pixels(int32_t v) { return v / 256.0; }

// Nearest clearance between the witch's hit circle and anything that can hit her.
double clearance(const Stage& s) {
    const double px = pixels(s.player.x), py = pixels(s.player.y), pr = pixels(s.player.hitRadius);
    double nearest = 1e9;
    for (const Bullet* b = s.bullets.head; b; b = b->next)
        nearest = std::min(nearest, std::hypot(pixels(b->x) - px, pixels(b->y) - py) - pixels(b->hitRadius) - pr);
    for (const Laser* l = s.lasers.head; l; l = l->next) {
        // The beam runs from its origin along its direction (x by the sine, y by the cosine).
        const double a = (script::whole(l->direction) & 1023) * M_PI / 512.0;
        const double dx = px - pixels(l->x), dy = py - pixels(l->y);
        const double along = dx * std::sin(a) + dy * std::cos(a);
        const double across = along < 0 ? std::hypot(dx, dy) : std::fabs(dx * std::cos(a) - dy * std::sin(a));
        nearest = std::min(nearest, across - pixels(std::max(l->width, l->fullWidth)) - pr);
    }
    for (const Enemy* e = s.enemies.head; e; e = e->next)
        if (e->flags & enemyflag::kHurtsOnContact)
            nearest = std::min(nearest, std::hypot(pixels(e->x) - px, pixels(e->y) - py) - pixels(e->hitRadius >> 1) - pr);
    return nearest;
}

// One frame's worth: danger close by costs most; being under something to shoot pays; wandering
// from the lower middle of the field costs a little.
int64_t frameScore(const Stage& s, double c) {
    const double px = pixels(s.player.x), py = pixels(s.player.y);
    const double danger = c < kNear ? (kNear - c) * (kNear - c) : 0.0;
    // A boss body counts double: hiding from a boss that never dies would stall the stage.
    double aim = 0.0;
    for (const Enemy* e = s.enemies.head; e; e = e->next)
        if ((e->flags & enemyflag::kShootable) && !(e->flags & enemyflag::kInvulnerable) && pixels(e->y) < py)
            aim = std::max(aim, (e->boss ? 2.0 : 1.0) * std::max(0.0, 40.0 - std::fabs(pixels(e->x) - px) / 2.0));
    // A little room around the lower middle costs nothing, so that the witch does not fidget in a calm field.
    const double wander = std::max(0.0, std::fabs(px - 195.0) - 24.0) / 8.0 + std::max(0.0, std::fabs(py - 400.0) - 24.0) / 4.0;
    return std::llround(aim - danger - wander);
}

bool hit(const Stage& s) { return s.player.deathTimer == 75 || s.state == Stage::kGameOver; }

} // namespace

uint32_t autoplayWord(const Stage& stage, size_t frame, int move) {
    uint32_t word = kMoves[move];
    if (stage.eventRunning()) return word | (frame & 1 ? kShot : 0);
    word |= kShot;
    if (frame % 150 == 75) word |= kSub;
    return word;
}

void Autoplayer::next(RunnerStage& stage, std::vector<uint32_t>& words) {
    if (stage.state != Stage::kPlaying || stage.player.deathTimer != 0) {
        framesLeft = 0;
        words.push_back(autoplayWord(stage, words.size(), 0));
        return;
    }
    if (framesLeft == 0) decide(stage, words);
    --framesLeft;
    uint32_t word = autoplayWord(stage, words.size(), move);
    if (bombNow) {
        word |= kBomb;
        bombNow = false;
        ++bombsPressed;
    }
    words.push_back(word);
}

Autoplayer::Outcome Autoplayer::look(RunnerStage& stage, std::vector<uint32_t>& words, int candidate) const {
    Outcome o{-1, 0, 1e9};
    try {
        // The child judges every frame as if the witch could be hit, also while she blinks.
        stage.player.invulnerableTimer = 0;
        for (int f = 0; f < kHorizon; ++f) {
            words.push_back(autoplayWord(stage, words.size(), f < kMoveFrames ? candidate : 0));
            const uint32_t r = stage.update();
            singleton<CSoundEffectTable>::get()->update();
            if (hit(stage)) {
                o.hitFrame = f;
                return o;
            }
            if (r == Stage::kFinished || stage.state != Stage::kPlaying) return o;
            const double c = clearance(stage);
            o.closest = std::min(o.closest, c);
            o.score += frameScore(stage, c);
        }
    } catch (const VKT::CException&) {
        o.hitFrame = 0;
    }
    return o;
}

void Autoplayer::lookAll(RunnerStage& stage, std::vector<uint32_t>& words, const int* candidates, int count, Outcome* outcomes) {
    for (int first = 0; first < count; first += static_cast<int>(jobs)) {
        const int last = std::min(count, first + static_cast<int>(jobs));
        pid_t pids[kMoveCount];
        int fds[kMoveCount];
        for (int c = first; c < last; ++c) {
            int pipefd[2];
            if (pipe(pipefd) != 0) throw std::runtime_error("autoplay: cannot make a pipe");
            const pid_t pid = fork();
            if (pid < 0) throw std::runtime_error("autoplay: cannot fork");
            if (pid == 0) {
                close(pipefd[0]);
                const Outcome o = look(stage, words, candidates[c]);
                const ssize_t written = write(pipefd[1], &o, sizeof o);
                _exit(written == static_cast<ssize_t>(sizeof o) ? 0 : 1);
            }
            close(pipefd[1]);
            pids[c] = pid;
            fds[c] = pipefd[0];
        }
        for (int c = first; c < last; ++c) {
            Outcome o{0, INT64_MIN, 0};
            size_t got = 0;
            char* into = reinterpret_cast<char*>(&o);
            while (got < sizeof o) {
                const ssize_t n = read(fds[c], into + got, sizeof o - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            close(fds[c]);
            int status = 0;
            while (waitpid(pids[c], &status, 0) < 0 && errno == EINTR) {
            }
            // A child that died without an answer counts as hit at once.
            if (got != sizeof o) o = Outcome{0, INT64_MIN, 0};
            outcomes[c] = o;
            childFrames += o.hitFrame < 0 ? kHorizon : static_cast<uint64_t>(o.hitFrame) + 1;
        }
    }
}

int Autoplayer::plainMove(const Stage& s) {
    const int32_t px = s.player.x >> 8, py = s.player.y >> 8;
    int32_t targetX = 195, nearest = INT32_MAX;
    for (const Enemy* e = s.enemies.head; e; e = e->next) {
        if (!(e->flags & enemyflag::kShootable) || (e->flags & enemyflag::kInvulnerable) || (e->y >> 8) >= py) continue;
        const int32_t dx = std::abs((e->x >> 8) - px);
        if (dx < nearest) {
            nearest = dx;
            targetX = e->x >> 8;
        }
    }
    uint32_t bits = 0;
    if (targetX > px + 6) bits |= kRight;
    if (targetX < px - 6) bits |= kLeft;
    if (py < 400 - 24) bits |= kDown;
    if (py > 400 + 24) bits |= kUp;
    for (int c = 0; c < kMoveCount; ++c)
        if (kMoves[c] == bits) return c;
    return 0;
}

void Autoplayer::decide(RunnerStage& stage, std::vector<uint32_t>& words) {
    ++decisions;
    // While the field stays calm one look at the plain move (under the nearest target, back to the
    // lower middle) is enough; a fork a candidate is what the autoplayer spends its time on.
    if (calm) {
        const int plain = plainMove(stage);
        Outcome o;
        lookAll(stage, words, &plain, 1, &o);
        if (o.hitFrame < 0 && o.closest >= kCalm) {
            move = plain;
            framesLeft = kCalmInterval;
            return;
        }
    }
    static constexpr int kAll[kMoveCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    Outcome outcomes[kMoveCount];
    lookAll(stage, words, kAll, kMoveCount, outcomes);

    auto better = [](const Outcome& a, const Outcome& b) {
        const bool aSafe = a.hitFrame < 0, bSafe = b.hitFrame < 0;
        if (aSafe != bSafe) return aSafe;
        if (!aSafe && a.hitFrame != b.hitFrame) return a.hitFrame > b.hitFrame;
        return a.score > b.score;
    };
    int best = 0;
    for (int c = 1; c < kMoveCount; ++c)
        if (better(outcomes[c], outcomes[best])) best = c;
    move = best;
    calm = outcomes[best].hitFrame < 0 && outcomes[best].closest >= kCalm;
    framesLeft = calm ? kCalmInterval : kInterval;
    const Player& p = stage.player;
    if (outcomes[best].hitFrame >= 0 && outcomes[best].hitFrame < kBombWithin && p.invulnerableTimer == 0 && p.bombTimer == 0 &&
        stage.status->bombStock.count > 0 && !stage.eventRunning())
        bombNow = true;
}
