// Spoken words: espeak-ng says the text, sox shapes the voice, and the result comes back as a wave.
#include "Speech.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace zbaudio {

namespace {

// Runs a program without a shell, so the spoken text needs no quoting.
void run(const std::vector<std::string>& vArgs) {
    std::vector<char*> argv;
    for (const std::string& a : vArgs)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + vArgs[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(vArgs[0] + " failed");
}

} // namespace

Wave speak(const Speech& speech, const SpeechTools& tools) {
    const std::string raw = tools.m_strScratch + ".voice.wav";
    const std::string shaped = tools.m_strScratch + ".shaped.wav";
    // The scratch files go whether the programs succeed or not.
    struct Scratch final {
        const std::string& m_strRaw;
        const std::string& m_strShaped;
        ~Scratch() {
            std::remove(m_strRaw.c_str());
            std::remove(m_strShaped.c_str());
        }
    } scratch{raw, shaped};
    run({tools.m_strEspeak, "-v", speech.m_strVoice, "-s", std::to_string(speech.m_nSpeed), "-p",
         std::to_string(speech.m_nPitch), "-w", raw, speech.m_strText});
    // -R seeds sox's generators and -D leaves out dither, so the same word gives the same file every build.
    std::vector<std::string> sox = {tools.m_strSox, "-q", "-R", "-D", raw, "-b", "16", shaped};
    sox.insert(sox.end(), speech.m_vSoxEffects.begin(), speech.m_vSoxEffects.end());
    sox.insert(sox.end(), {"channels", "1", "rate", std::to_string(kSampleRate)});
    run(sox);
    Wave wave = readWav(shaped);
    if (wave.m_nChannels != 1 || wave.m_nRate != kSampleRate)
        throw std::runtime_error(shaped + ": sox did not give mono at the tool's rate");
    return wave;
}

} // namespace zbaudio
