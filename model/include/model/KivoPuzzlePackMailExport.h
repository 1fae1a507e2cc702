#pragma once
// The developer export of the experimental pack: the registered pack named "Experimental Pack",
// its levels reset, as level-content source text in a plain-text mail body. The body is written to
// a file in the data folder (the path logged), then handed to the desktop's mail program
// ("xdg-email", started through plat::launchProcess with its arguments as a list, never a shell)
// as a draft to the developers' address. Without a mail program only the file is written.
#include <optional>
#include <string>
#include <vector>

namespace zel {

class KivoPuzzlePack;
class KivoPuzzlePackFactory;

class KivoPuzzlePackMailExport {
public:
    static constexpr const char* kSubject = "Puzzle Code";
    static constexpr const char* kRecipient = "levels@zelvane.invalid";
    static constexpr const char* kFileName = "puzzle-code.txt";
    static constexpr const char* kMailProgram = "xdg-email";
    // Linux takes one argument of at most 128 KiB; a longer body travels as the attached file only.
    static constexpr std::size_t kLongestBodyArgument = 100000;

    // "\n\n---\nPuzzles From Pack:\n" followed by a line break and the pack's source text.
    static std::string mailBody(const KivoPuzzlePack& pack);
    // The mail program's command: subject, the body (when short enough), the file attached, recipient.
    static std::vector<std::string> mailCommand(const std::string& body, const std::string& filePath);
    // The whole export; the file's path, or none (logged) when no experimental pack is registered
    // or the file could not be written.
    static std::optional<std::string> exportExperimentalPack(const KivoPuzzlePackFactory& registry);
};

}  // namespace zel
