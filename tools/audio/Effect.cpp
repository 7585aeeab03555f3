// Sound-effect recipes: layers of tones, echo, reverb and an optional spoken word, rendered to one wave.
#include "Effect.h"

#include "Params.h"
#include "Speech.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zbaudio {

namespace {

using Json = rapidjson::Value;

std::string scalarText(const Json& value, const std::string& strWhere) {
    if (value.IsString()) return value.GetString();
    if (value.IsBool()) return value.GetBool() ? "1" : "0";
    if (value.IsNumber()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.10g", value.GetDouble());
        return buf;
    }
    throw std::runtime_error(strWhere + ": want a number, a string or true/false");
}

// Flattens one JSON object into Params; arrays of numbers become "a,b,c".
Params toParams(const Json& object, const std::string& strWhere, const std::vector<std::string>& vSkip) {
    if (!object.IsObject()) throw std::runtime_error(strWhere + ": want an object");
    Params params(strWhere);
    for (const auto& member : object.GetObject()) {
        const std::string key = member.name.GetString();
        if (std::find(vSkip.begin(), vSkip.end(), key) != vSkip.end()) continue;
        if (member.value.IsArray()) {
            std::string joined;
            for (const Json& item : member.value.GetArray())
                joined += (joined.empty() ? "" : ",") + scalarText(item, strWhere + ": " + key);
            params.set(key, joined);
        } else {
            params.set(key, scalarText(member.value, strWhere + ": " + key));
        }
    }
    return params;
}

Layer readLayer(const Json& object, const std::string& strWhere) {
    const Params params = toParams(object, strWhere, {"repeat"});
    Layer layer;
    layer.m_tone = readTone(params);
    layer.m_pitch = readPitch(params);
    layer.m_fStart = params.number("start", 0.0);
    layer.m_fLength = params.number("length", -1.0);
    if (layer.m_fLength <= 0.0)
        throw std::runtime_error(strWhere + ": every layer needs a positive length (seconds)");
    // An effect lasts seconds; a minute or more is a slip of the finger (milliseconds for seconds).
    if (layer.m_fLength > 60.0 || layer.m_fStart < 0.0 || layer.m_fStart > 60.0)
        throw std::runtime_error(strWhere + ": start and length are seconds, 0 to 60");
    layer.m_fGainDb = params.number("gain", 0.0);
    layer.m_nSeed = static_cast<uint32_t>(params.number("seed", 1));
    params.checkAllUsed();
    if (object.HasMember("repeat")) {
        const Params rp = toParams(object["repeat"], strWhere + ": repeat", {});
        layer.m_repeat.m_nCount = std::max(1, static_cast<int>(rp.number("count", 1)));
        layer.m_repeat.m_fInterval = rp.number("interval", 0.0);
        layer.m_repeat.m_fTranspose = rp.number("transpose", 0.0);
        layer.m_repeat.m_fGainDb = rp.number("gain", 0.0);
        rp.checkAllUsed();
        if (layer.m_repeat.m_nCount > 1000 || layer.m_repeat.m_fInterval < 0.0 ||
            layer.m_fStart + (layer.m_repeat.m_nCount - 1) * layer.m_repeat.m_fInterval > 60.0)
            throw std::runtime_error(strWhere + ": repeat: the copies must start within 60 s");
    }
    return layer;
}

Speech readSpeech(const Json& object, const std::string& strWhere) {
    if (!object.IsObject()) throw std::runtime_error(strWhere + ": want an object");
    Speech speech;
    for (const auto& member : object.GetObject()) {
        const std::string key = member.name.GetString();
        const Json& v = member.value;
        if (key == "sox") {
            if (!v.IsArray()) throw std::runtime_error(strWhere + ": sox wants a list of effect words");
            for (const Json& item : v.GetArray())
                speech.m_vSoxEffects.push_back(scalarText(item, strWhere + ": sox"));
        } else if (key == "text" && v.IsString()) {
            speech.m_strText = v.GetString();
        } else if (key == "voice" && v.IsString()) {
            speech.m_strVoice = v.GetString();
        } else if (key == "speed" && v.IsNumber()) {
            speech.m_nSpeed = static_cast<int>(v.GetDouble());
        } else if (key == "pitch" && v.IsNumber()) {
            speech.m_nPitch = static_cast<int>(v.GetDouble());
        } else if (key == "start" && v.IsNumber()) {
            speech.m_fStart = v.GetDouble();
        } else if (key == "gain" && v.IsNumber()) {
            speech.m_fGainDb = v.GetDouble();
        } else {
            throw std::runtime_error(strWhere + ": unknown or mistyped key '" + key + "'");
        }
    }
    if (speech.m_strText.empty()) throw std::runtime_error(strWhere + ": speech needs a text");
    // espeak-ng would take a leading dash as one of its options.
    if (speech.m_strText[0] == '-')
        throw std::runtime_error(strWhere + ": speech text cannot start with '-'");
    return speech;
}

} // namespace

EffectRecipe readEffectRecipe(const std::string& strPath) {
    std::ifstream file(strPath);
    if (!file) throw std::runtime_error(strPath + ": cannot read");
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();

    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(source.c_str());
    if (doc.HasParseError()) {
        const size_t offset = doc.GetErrorOffset();
        const long line = 1 + std::count(source.begin(), source.begin() + static_cast<long>(offset), '\n');
        throw std::runtime_error(strPath + ":" + std::to_string(line) + ": " +
                                 rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) throw std::runtime_error(strPath + ": a recipe is one JSON object");

    EffectRecipe recipe;
    for (const auto& member : doc.GetObject()) {
        const std::string key = member.name.GetString();
        const Json& v = member.value;
        if (key == "about") {
            continue;
        } else if (key == "loudness") {
            if (!v.IsNumber()) throw std::runtime_error(strPath + ": loudness wants a number (dB)");
            recipe.m_fLoudnessDb = v.GetDouble();
        } else if (key == "layers") {
            if (!v.IsArray()) throw std::runtime_error(strPath + ": layers wants a list");
            int index = 0;
            for (const Json& layer : v.GetArray())
                recipe.m_vLayers.push_back(readLayer(layer, strPath + ": layer " + std::to_string(index++)));
        } else if (key == "echo") {
            const Params p = toParams(v, strPath + ": echo", {});
            recipe.m_echo = EchoSpec{p.number("delay", 0.0), p.number("feedback", 0.3), p.number("mix", 0.3)};
            p.checkAllUsed();
        } else if (key == "reverb") {
            const Params p = toParams(v, strPath + ": reverb", {});
            recipe.m_reverb = ReverbSpec{p.number("mix", 0.0), p.number("size", 0.5), p.number("damp", 0.4)};
            p.checkAllUsed();
        } else if (key == "speech") {
            recipe.m_bHasSpeech = true;
            recipe.m_speech = readSpeech(v, strPath + ": speech");
        } else {
            throw std::runtime_error(strPath + ": unknown key '" + key + "'");
        }
    }
    if (recipe.m_vLayers.empty() && !recipe.m_bHasSpeech)
        throw std::runtime_error(strPath + ": a recipe needs layers or speech");
    return recipe;
}

double plannedSeconds(const EffectRecipe& recipe) {
    double end = 0.0;
    for (const Layer& layer : recipe.m_vLayers) {
        // With no sustain the envelope has died out by the end of its decay, whatever the length says.
        const Envelope& env = layer.m_tone.m_env;
        const double sounding =
            env.m_fSustain > 0.0 ? layer.m_fLength : std::min(layer.m_fLength, env.m_fAttack + env.m_fDecay);
        end = std::max(end, layer.m_fStart + (layer.m_repeat.m_nCount - 1) * layer.m_repeat.m_fInterval +
                                sounding);
    }
    return end;
}

double tailSeconds(const EffectRecipe& recipe) {
    return echoTail(recipe.m_echo) + reverbTail(recipe.m_reverb);
}

Wave renderEffect(const EffectRecipe& recipe, const SpeechTools& tools) {
    struct Part {
        std::vector<float> m_vSamples;
        double m_fStart;
    };
    std::vector<Part> parts;
    for (const Layer& layer : recipe.m_vLayers) {
        for (int k = 0; k < layer.m_repeat.m_nCount; ++k) {
            PitchPath pitch = layer.m_pitch;
            const double shift = std::pow(2.0, k * layer.m_repeat.m_fTranspose / 12.0);
            pitch.m_fFreq *= shift;
            pitch.m_fFreqEnd *= shift;
            const double gate = std::max(0.0, layer.m_fLength - layer.m_tone.m_env.m_fRelease);
            const double amp = std::pow(10.0, (layer.m_fGainDb + k * layer.m_repeat.m_fGainDb) / 20.0);
            parts.push_back({renderTone(layer.m_tone, pitch, layer.m_fLength, gate, amp,
                                        layer.m_nSeed + 7919u * static_cast<uint32_t>(k)),
                             layer.m_fStart + k * layer.m_repeat.m_fInterval});
        }
    }
    if (recipe.m_bHasSpeech) {
        Wave voice = speak(recipe.m_speech, tools);
        const float gain = static_cast<float>(std::pow(10.0, recipe.m_speech.m_fGainDb / 20.0));
        for (float& s : voice.m_vSamples)
            s *= gain;
        parts.push_back({std::move(voice.m_vSamples), recipe.m_speech.m_fStart});
    }

    double end = 0.0;
    for (const Part& part : parts)
        end = std::max(end, part.m_fStart + static_cast<double>(part.m_vSamples.size()) / kSampleRate);
    end += tailSeconds(recipe);

    Wave wave;
    wave.m_vSamples.assign(static_cast<size_t>(std::ceil(end * kSampleRate)), 0.0f);
    for (const Part& part : parts)
        mixInto(wave, part.m_vSamples, std::lround(part.m_fStart * kSampleRate), 1.0, 1.0, false);
    applyEcho(wave, recipe.m_echo, false);
    const std::vector<float> send = wave.m_vSamples;
    addReverb(wave, send, recipe.m_reverb, false);
    return wave;
}

} // namespace zbaudio
