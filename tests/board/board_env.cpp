// Test environment of the board.
#include "board_env.h"

#include "board/GameFlags.h"
#include "level/LevelReader.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Rand48.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>

// Writes the flight down as "cell kind slot" and counts the piece towards its goal at once,
// without waiting for any flight to finish.
void RecordingBoardHost::setTargetCandyFly(int32_t cell, int32_t kind, int32_t slot) {
    m_vFlights.push_back(std::to_string(cell) + " " + std::to_string(kind) + " " + std::to_string(slot));
    ++m_vGoals[slot].done;
}

void RecordingBoardHost::setGameOverTimeBombAndMonster(float fDelay) {
    g_GameOver = true;
    m_vInstantLosses.push_back(fDelay);
}

bool RecordingBoardHost::played(const std::string& name) const {
    return std::find(m_vSounds.begin(), m_vSounds.end(), name) != m_vSounds.end();
}

LevelInfo readBoardFixture(const std::string& name) {
    std::string text;
    std::string path = std::string(ZEMBRILO_FIXTURES) + "/board/" + name;
    // A failed read or parse is recorded but does not stop here; the caller still gets whatever
    // info holds.
    EXPECT_TRUE(zb::FileUtils::readWholeFile(path, text)) << path;
    LevelInfo info;
    // Rule fixtures may use one colour so every piece is known.
    LevelReport report = ParseXmlForLevelInfo(text, name, info, LevelChecks::RecordOnly);
    EXPECT_TRUE(report.ok()) << report.fullText();
    return info;
}

BoardEnv::BoardEnv(const std::string& fixture, long seed, bool bResume) {
    // The flags are global, so a win or loss left by an earlier test would otherwise carry over
    // into this board.
    resetGameFlags();
    zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile("frames/jewels.plist");
    // Seeded before the board is created and loaded, so that random draws made there also follow
    // from the seed.
    zb::zsrand48(seed);
    LevelInfo info = readBoardFixture(fixture);
    m_pBoard = GameBoard::create(&m_host);
    zb::Ptr<zb::Scene> scene = zb::Scene::create();
    scene->addChild(m_pBoard);
    zb::Director::getInstance().runWithScene(scene);
    m_pBoard->loadLevel(info);
    if (bResume) {
        m_pBoard->onResume();
    }
}

BoardEnv::~BoardEnv() {
    zb::Director::getInstance().reset();
    m_pBoard.reset();
}

void BoardEnv::step(int frames) {
    // Both run and settle advance through here, which keeps m_nFrames in line with the frames
    // really played.
    m_env.step(frames);
    m_nFrames += frames;
}

void BoardEnv::run(float seconds) {
    // Sixty frames to a second, rounded to the nearest: 0.45 s gives 27 frames, where plain
    // truncation could lose one.
    step(static_cast<int>(seconds * 60.0f + 0.5f));
}

// Steps before it asks, so at least one frame follows a swap. Gives up with false after 3600
// frames, a minute of play, as when a lost level never becomes ready.
bool BoardEnv::settle() {
    for (int i = 0; i < 60 * 60; ++i) {
        step();
        if (m_pBoard->isReadyForMove()) {
            return true;
        }
    }
    return false;
}

void BoardEnv::touch(float x1, float y1, float x2, float y2) {
    // A refused touch gets no end event and is not reported, so a swap made too early passes
    // silently.
    if (m_pBoard->onTouchBegan({x1, y1})) {
        m_pBoard->onTouchEnded({x2, y2});
    }
}

void BoardEnv::swap(int col, int row, const std::string& dir) {
    float x = (static_cast<float>(col) + 0.5f) * kCellSize;
    float y = (static_cast<float>(row) + 0.5f) * kCellSize;
    // An unknown direction leaves both offsets at zero, so the touch ends where it began.
    float dx = dir == "right" ? 40.0f : dir == "left" ? -40.0f : 0.0f;
    float dy = dir == "up" ? 40.0f : dir == "down" ? -40.0f : 0.0f;
    touch(x, y, x + dx, y + dy);
}

std::string BoardEnv::picture() {
    std::string out;
    // Top row first, so row 0 is the last line and cell (5, 2) of a four-row board ends the second
    // line.
    for (int32_t row = m_pBoard->rowCount() - 1; row >= 0; --row) {
        for (int32_t col = 0; col < m_pBoard->colCount(); ++col) {
            if (!m_pBoard->isPlayable(col, row)) {
                out += '#';
                continue;
            }
            CandyBlock* p = m_pBoard->getCandy(col, row);
            if (!p) {
                out += '.';
            } else if (p->m_nType <= JEWEL_COLOR_5) {
                out += static_cast<char>('0' + p->m_nType);
            } else if (isLineOrBombKind(p->m_nType)) {
                // Kinds run in threes from 6, so 6 and 9 both give r; the colour is not shown.
                out += "rcb"[(p->m_nType - 6) % 3];
            } else if (p->m_nType >= JEWEL_STONE_1 && p->m_nType <= JEWEL_STONE_5) {
                out += static_cast<char>('A' + p->m_nType - JEWEL_STONE_1);
            } else if (p->m_nType == JEWEL_SAME) {
                out += 's';
            } else if (p->m_nType == JEWEL_CHOCOLATE_1 || p->m_nType == JEWEL_CHOCOLATE_2) {
                out += p->m_nType == JEWEL_CHOCOLATE_1 ? 'H' : 'I';
            } else if (p->m_nType == JEWEL_MONSTER) {
                out += 'N';
            } else if (p->m_nType == JEWEL_FRUIT_12 || p->m_nType == JEWEL_FRUIT_13) {
                out += p->m_nType == JEWEL_FRUIT_12 ? 'X' : 'Y';
            } else {
                out += '?';
            }
        }
        out += '\n';
    }
    return out;
}
