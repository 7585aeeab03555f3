// The recording of a session, written line by line as the game runs.
#include "script/Recorder.h"

#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "script/StateChecksum.h"
#include "services/ServiceBridge.h"

#include <cerrno>
#include <cstring>

namespace script {

namespace {

// Design points exactly as they were: nine significant digits give back the same float.
std::string point(const zb::Vec2& at) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(at.x), static_cast<double>(at.y));
    return text;
}

std::string withId(std::string text, int id) {
    return id == 0 ? text : text + " " + std::to_string(id);
}

} // namespace

Recorder::Recorder(std::function<long()> frames) : m_fnFrames(std::move(frames)) {}

Recorder::~Recorder() {
    close();
}

bool Recorder::open(const std::string& path, std::string& error) {
    close();
    m_pFile = std::fopen(path.c_str(), "w");
    if (!m_pFile) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    m_strPath = path;
    m_nWritten = m_fnFrames();
    m_nChecked = -1;
    line("# A recorded session of zembrilo: replay it with zembrilo-sim --game FILE or zembrilo --script "
         "FILE.");
    line("recorded-host");
    // A reading goes before the input that made the game take it (the line waiting), so that the
    // replay has it at hand when that input comes.
    zb::setWallClockTap([this](zb::WallClockRead read, int64_t value) {
        toNow();
        line((read == zb::WallClockRead::Millis ? "clock " : "day ") + std::to_string(value));
    });
    zb::Director::getInstance().getEventDispatcher().setInputTap(
        [this](const zb::EventDispatcher::InputNote& note) { input(note); });
    // Answers arrive inside a frame: posted before the next frame, the replay's pump routes them
    // at the same point of it.
    ServiceBridge::setAnswerTap([this](const std::string& text) {
        toNow();
        line("host-post " + text);
    });
    return true;
}

void Recorder::close() {
    if (!m_pFile) return;
    zb::setWallClockTap(nullptr);
    zb::Director::getInstance().getEventDispatcher().setInputTap(nullptr);
    ServiceBridge::setAnswerTap(nullptr);
    flushPending();
    toNow();
    m_nChecked = -1; // the last line checks the state at the end, whatever came before at this frame
    checkpoint();
    std::fclose(m_pFile);
    m_pFile = nullptr;
}

void Recorder::lifecycle(bool background) {
    event(background ? "background" : "foreground", true);
}

void Recorder::hostAnswer(const std::string& text) {
    event("host " + text, true);
}

void Recorder::seed(long seed) {
    if (!m_pFile) return;
    flushPending();
    toNow();
    line("seed " + std::to_string(seed));
}

void Recorder::frameStart() {
    flushPending();
}

void Recorder::frameDone() {
    flushPending();
    if (m_pFile && m_fnFrames() - (m_nChecked < 0 ? m_nWritten : m_nChecked) >= kCheckEvery) {
        toNow();
        checkpoint();
    }
}

void Recorder::event(const std::string& text, bool check) {
    if (!m_pFile) return;
    flushPending();
    toNow();
    if (check) checkpoint();
    m_strPending = text;
}

void Recorder::flushPending() {
    if (m_strPending.empty()) return;
    const std::string text = std::move(m_strPending);
    m_strPending.clear();
    line(text);
}

void Recorder::input(const zb::EventDispatcher::InputNote& note) {
    using Kind = zb::EventDispatcher::InputNote::Kind;
    // The back key's press stands for the whole key (`back` presses and releases it); other keys
    // do nothing in the game.
    if (note.m_kind == Kind::KeyReleased ||
        (note.m_kind == Kind::KeyPressed && note.m_key != zb::KeyCode::Back))
        return;
    const bool check = note.m_kind != Kind::TouchMoved;
    switch (note.m_kind) {
    case Kind::TouchBegan:
        event(withId("finger-down " + point(note.m_location), note.m_nId), check);
        break;
    case Kind::TouchMoved:
        event(withId("finger-move " + point(note.m_location), note.m_nId), check);
        break;
    case Kind::TouchEnded:
        event(withId("finger-up " + point(note.m_location), note.m_nId), check);
        break;
    case Kind::TouchCancelled:
        event("finger-cancel", check);
        break;
    default:
        event("back", check);
        break;
    }
}

void Recorder::toNow() {
    const long now = m_fnFrames();
    if (now > m_nWritten) {
        line("step " + std::to_string(now - m_nWritten));
        m_nWritten = now;
    }
}

void Recorder::checkpoint() {
    if (m_nChecked == m_nWritten) return;
    m_nChecked = m_nWritten;
    line("expect " + stateChecksum());
}

void Recorder::line(const std::string& text) {
    if (!m_pFile) return;
    if (std::fputs(text.c_str(), m_pFile) < 0 || std::fputc('\n', m_pFile) < 0 || std::fflush(m_pFile) != 0) {
        zb::logError("the recording " + m_strPath + " cannot be written on; it stops here");
        zb::setWallClockTap(nullptr);
        zb::Director::getInstance().getEventDispatcher().setInputTap(nullptr);
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

} // namespace script
