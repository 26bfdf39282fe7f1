// The modal prompts a play scene opens over its frozen field: the pause menu, the story game's
// continue prompt and the game-over notice. update returns 0 while the prompt stays open, else the
// choice (1 continue, 2 retire / give up / done).
#pragma once
#include <cstdint>

class CBgm;

class ModalPrompt {
public:
    static constexpr uint32_t kOpen = 0;
    static constexpr uint32_t kFirst = 1;
    static constexpr uint32_t kSecond = 2;

    virtual uint32_t update() = 0;
    virtual void draw() = 0;
    virtual ~ModalPrompt() = default;
};

class PauseMenu : public ModalPrompt {
public:
    PauseMenu();
    ~PauseMenu() override;
    uint32_t update() override;
    void draw() override;

    uint32_t frame = 0;
    uint32_t cursor = 0; // 0 Continue, 1 Retire
    uint32_t repeat = 25;
    uint8_t armed = 0;
};

class ContinuePrompt : public ModalPrompt {
public:
    explicit ContinuePrompt(uint16_t continues);
    ~ContinuePrompt() override;
    uint32_t update() override;
    void draw() override;

    uint32_t frame = 0;
    uint16_t continues;
    uint32_t cursor = 0; // 0 continue, 1 give up
    uint32_t repeat = 25;
    uint8_t armed = 0;
};

class GameOverPrompt : public ModalPrompt {
public:
    GameOverPrompt();
    ~GameOverPrompt() override;
    // It owns its music: a copy would stop and delete it twice.
    GameOverPrompt(const GameOverPrompt&) = delete;
    GameOverPrompt& operator=(const GameOverPrompt&) = delete;
    uint32_t update() override;
    void draw() override;

    uint32_t frame = 0;
    CBgm* music = nullptr; // owned
};
