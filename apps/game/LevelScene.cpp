// The plain level scene of the desktop game.
#include "LevelScene.h"

#include "app/GameApp.h"
#include "app/Progress.h"
#include "board/CandyBlock.h"
#include "board/JewelType.h"
#include "platform/core/Director.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <cctype>
#include <sstream>

namespace {

// "EFFECT_MATCH_THREE" and "sound/match_three.mp3" agree once both are reduced to their upper-case
// letters and digits after the prefix.
std::string squeezed(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
    }
    return out;
}

std::string fileStem(const char* path)
{
    std::string p = path;
    const size_t slash = p.rfind('/');
    const size_t dot = p.rfind('.');
    return p.substr(slash == std::string::npos ? 0 : slash + 1,
                    dot == std::string::npos ? std::string::npos : dot - (slash == std::string::npos ? 0 : slash + 1));
}

} // namespace

void playSoundByName(const std::string& strName)
{
    if (!g_App) {
        return;
    }
    const std::string key = squeezed(strName);
    if (strName.rfind("BGM_", 0) == 0) {
        for (int id = 0; id < BGM_COUNT; ++id) {
            if (squeezed(fileStem(kBGMFiles[id])) == key) {
                g_App->playBGM(static_cast<_BGM_ID>(id));
                return;
            }
        }
    } else if (strName.rfind("EFFECT_", 0) == 0) {
        for (int id = 0; id < EFFECT_COUNT; ++id) {
            if ("EFFECT" + squeezed(fileStem(kEffectFiles[id])) == key) {
                g_App->playEffect(static_cast<_EFFECT_ID>(id));
                return;
            }
        }
    }
    zb::logWarning("no sound is named " + strName);
}

void StandInDialogs::showGoalDialog(GameLayer& layer)
{
    zb::logInfo("goal dialog (closes at once)");
    layer.afterTagertMoveBack(-1);
}

bool StandInDialogs::showHelpOverlay(GameLayer&)
{
    return false;
}

void StandInDialogs::showContinueOffer(GameLayer& layer, int32_t nFailType)
{
    zb::logInfo("continue offer (declined), fail type " + std::to_string(nFailType));
    layer.showLose();
}

void StandInDialogs::showLevelLost(GameLayer&)
{
    zb::logInfo("level lost");
}

void StandInDialogs::showLevelComplete(GameLayer&, int32_t nStars)
{
    zb::logInfo("level complete with " + std::to_string(nStars) + " stars");
}

void StandInDialogs::showPause(GameLayer&)
{
    zb::logInfo("pause dialog");
}

void StandInDialogs::levelBegin(int32_t nLevel)
{
    zb::logInfo("level " + std::to_string(nLevel) + " begins");
}

void StandInDialogs::levelSucceeded(int32_t) {}

void addStandInPieceFrames()
{
    zb::SpriteFrameCache& frames = zb::SpriteFrameCache::getInstance();
    for (int32_t kind = 0; kind < kJewelKinds; ++kind) {
        const std::string name = jewelPicture(kind);
        if (name.empty() || frames.hasSpriteFrame(name)) {
            continue;
        }
        const float side = kind == JEWEL_PIE_FRAME || kind == JEWEL_CAKE_FRAME ? 2 * kCellSize : kCellSize;
        frames.addSpriteFrame(zb::make<zb::SpriteFrame>(name, std::string(), zb::Rect(0, 0, side, side), false,
                                                        zb::Vec2(0, 0), zb::Size(side, side), 1.0f));
    }
}

LevelScene::~LevelScene()
{
    m_boardPainter.setBoard(nullptr);
    zb::Director::getInstance().reset();
    m_pLayer.reset();
}

bool LevelScene::start(bool bFromText, const std::string& strText, const std::string& strWhat)
{
    m_boardPainter.setBoard(nullptr);
    zb::Director::getInstance().reset();
    m_pLayer = GameLayer::create(&m_dialogs, playSoundByName);
    zb::Director::getInstance().runWithScene(GameLayer::createScene(m_pLayer));
    const bool ok = bFromText ? m_pLayer->createFromText(strText, strWhat) : m_pLayer->create();
    if (!ok) {
        zb::logError("cannot play " + strWhat + ": " + m_pLayer->levelReport().summary());
        zb::Director::getInstance().reset();
        m_pLayer.reset();
        return false;
    }
    m_boardPainter.setBoard(m_pLayer->board());
    return true;
}

bool LevelScene::openLevel(int32_t nLevel)
{
    g_nLevelIndex = nLevel;
    return start(false, std::string(), "level " + std::to_string(nLevel));
}

bool LevelScene::openLevelFile(const std::string& path)
{
    std::string text;
    if (!zb::FileUtils::readWholeFile(path, text)) {
        zb::logError("cannot read the level file " + path);
        return false;
    }
    g_nLevelIndex = 0;
    return start(true, text, path);
}

void LevelScene::onInput(const zb::InputEvent& event)
{
    GameBoard* board = m_pLayer ? m_pLayer->board() : nullptr;
    if (!board) {
        return;
    }
    const zb::Vec2 local = board->convertToNodeSpace(zb::Vec2(event.x, event.y));
    const BoardPoint at{local.x, local.y};
    switch (event.kind) {
    case zb::InputEvent::Kind::TouchBegan:
        m_bTouching = board->onTouchBegan(at);
        break;
    case zb::InputEvent::Kind::TouchEnded:
        if (m_bTouching) {
            board->onTouchEnded(at);
        }
        m_bTouching = false;
        break;
    case zb::InputEvent::Kind::TouchCancelled:
        m_bTouching = false;
        break;
    default:
        break;
    }
}

std::string LevelScene::dumpCells() const
{
    std::ostringstream o;
    GameBoard* b = m_pLayer ? m_pLayer->board() : nullptr;
    o << "\"cells\":[";
    if (b) {
        bool firstCell = true;
        for (int32_t r = 0; r < real_row_cnt; ++r) {
            for (int32_t c = 0; c < real_col_cnt; ++c) {
                o << (firstCell ? "" : ",") << "{\"c\":" << c << ",\"r\":" << r
                  << ",\"hole\":" << (b->isPlayable(c, r) ? 0 : 1);
                firstCell = false;
                if (CandyBlock* p = b->getCandy(c, r)) {
                    o << ",\"piece\":" << p->m_nType;
                    if (p->m_nSpecial != 0) {
                        o << ",\"special\":" << p->m_nSpecial;
                    }
                    if (p->m_bTimeBomb) {
                        o << ",\"time\":" << p->m_nTimeCount;
                    }
                    if (p->m_bAddMoves) {
                        o << ",\"bonus\":\"moves\"";
                    } else if (p->m_bAddSeconds) {
                        o << ",\"bonus\":\"seconds\"";
                    }
                }
                if (CandyBlock* cover = b->getCover(c, r)) {
                    o << ",\"cover\":" << cover->m_nType;
                }
                if (CandyBlock* lock = b->getMaskLock(c, r)) {
                    o << ",\"lock\":" << lock->m_nType;
                }
                if (CandyBlock* oil = b->getMaskIce(c, r)) {
                    o << ",\"oil\":" << oil->m_nType;
                }
                if (CandyBlock* frame = b->getSpecailIFrame(c, r)) {
                    o << ",\"frame\":" << frame->m_nType;
                }
                o << "}";
            }
        }
    }
    o << "]";
    return o.str();
}
