// A test helper that stands for one running program attached to the shared palette. It
// answers one line per command read from standard input:
//   connect                 -> "ok" | "fail"
//   write <r> <g> <b>       -> "ok <counter>" | "fail"   (every entry becomes that colour)
//   read                    -> "ok <counter> <r> <g> <b>" (entry 0) | "fail"
//   count                   -> "ok <clients>" | "fail"
//   lock                    -> "locked" | "fail"          (takes the lock and keeps it)
//   echo                    -> "echoing", then writes back every palette that another
//                              program writes, until standard input has more to say
//   tick                    -> "ticking", then reads the palette whenever its counter moves,
//                              every millisecond as a program's palette tick does, failures
//                              and all, until standard input has more to say
//   disconnect              -> "ok <result>"
// End of input ends the program, which disconnects on the way out.
#include "lib/palette/PaletteShare.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr DWORD kChannel = 1;

bool InputWaiting() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0;
}

// Answers each palette another program writes with a write of the same palette.
void Echo(CPaletteShare& share, DWORD seen) {
    LOGPALETTE palette{};
    for (unsigned spins = 0;; ++spins) {
        if (spins % 1024 == 0 && InputWaiting()) return;
        if (share.PeekChangeCount() == seen) continue;
        if (!share.ReadPalette(&palette, &seen, nullptr) || !share.WritePalette(&palette, &seen, 0, 256)) return;
    }
}

void Tick(CPaletteShare& share) {
    LOGPALETTE palette{};
    DWORD seen = 0;
    while (!InputWaiting()) {
        if (share.PeekChangeCount() != seen) share.ReadPalette(&palette, &seen, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

int main() {
    CPaletteShare share;
    std::unique_ptr<PaletteShareLock> heldLock;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::ostringstream answer;
        DWORD counter = 0;
        if (command == "connect") {
            answer << (share.Connect(kChannel, 0) == 0 ? "ok" : "fail");
        } else if (command == "write") {
            int red = 0, green = 0, blue = 0;
            words >> red >> green >> blue;
            LOGPALETTE palette{kPaletteVersion, kMaxPaletteEntries, {}};
            for (PALETTEENTRY& entry : palette.palPalEntry) {
                entry = {static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue), 0};
            }
            if (share.WritePalette(&palette, &counter, 0, kMaxPaletteEntries)) {
                answer << "ok " << counter;
            } else {
                answer << "fail";
            }
        } else if (command == "read") {
            LOGPALETTE palette{};
            if (share.ReadPalette(&palette, &counter, nullptr)) {
                const PALETTEENTRY& entry = palette.palPalEntry[0];
                answer << "ok " << counter << ' ' << int(entry.peRed) << ' ' << int(entry.peGreen) << ' '
                       << int(entry.peBlue);
            } else {
                answer << "fail";
            }
        } else if (command == "count") {
            const auto count = share.GetClientCount();
            if (count) {
                answer << "ok " << *count;
            } else {
                answer << "fail";
            }
        } else if (command == "lock") {
            heldLock = std::make_unique<PaletteShareLock>(NamedMutex::Create(PaletteShareMutexName(kChannel)));
            int savedPriority = 0;
            answer << (heldLock->Lock(&savedPriority, kPaletteShareTimeoutMs) ? "locked" : "fail");
        } else if (command == "echo") {
            // Taken before answering, so that a write right after the answer is not missed.
            const DWORD seen = share.PeekChangeCount();
            std::cout << "echoing" << std::endl;
            Echo(share, seen);
            continue;
        } else if (command == "tick") {
            std::cout << "ticking" << std::endl;
            Tick(share);
            continue;
        } else if (command == "disconnect") {
            answer << "ok " << share.Disconnect();
        } else {
            answer << "unknown command";
        }
        std::cout << answer.str() << std::endl;
    }
    return 0;
}
