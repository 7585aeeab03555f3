// The checksum of what a replay must reproduce: the board, the score, the store and the screens.
#pragma once

#include <string>

namespace script {

// Sixteen hexadecimal digits: the 64-bit FNV-1a hash of the screens and dialogs on show, the store's
// values (on disk and in memory) and, while a level screen is on show, its level, seed, moves or
// time, score, stars, goals and every cell of the board, each as the script's JSON prints it.
std::string stateChecksum();

} // namespace script
