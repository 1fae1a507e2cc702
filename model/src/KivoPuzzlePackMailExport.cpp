/*
 * Exports the pack registered under the factory's experimental-pack name as a mail draft. The
 * pack's puzzles are reset, its description becomes the mail body and is written to a data file,
 * and a mail command with that file attached is launched. The file's path is returned even when no
 * mail program takes the draft. A nullopt result means nothing was written, either because no such
 * pack is registered or because the write failed.
 */
#include "model/KivoPuzzlePackMailExport.h"

#include "model/KivoPuzzlePack.h"
#include "model/KivoPuzzlePackFactory.h"
#include "platform/DataFile.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ProcessLauncher.h"

namespace zel {

std::string KivoPuzzlePackMailExport::mailBody(const KivoPuzzlePack& pack) {
    return "\n\n---\nPuzzles From Pack:\n\n" + pack.description();
}

std::vector<std::string> KivoPuzzlePackMailExport::mailCommand(const std::string& body, const std::string& filePath) {
    // The subject is localized when the command is built, and the recipient always comes last,
    // after the attachment.
    std::vector<std::string> command{kMailProgram, "--utf8", "--subject", plat::localized(kSubject)};
    // A body longer than kLongestBodyArgument is left off the command line, so the draft carries
    // the text only in the attached file.
    if (body.size() <= kLongestBodyArgument) {
        command.push_back("--body");
        command.push_back(body);
    }
    command.push_back("--attach");
    command.push_back(filePath);
    command.push_back(kRecipient);
    return command;
}

std::optional<std::string> KivoPuzzlePackMailExport::exportExperimentalPack(const KivoPuzzlePackFactory& registry) {
    const auto pack = registry.getPackByPackName(KivoPuzzlePackFactory::kExperimentalPackName);
    if (!pack) {
        plat::logError("export: no pack named \"{}\" is registered; nothing exported",
                       KivoPuzzlePackFactory::kExperimentalPackName);
        return std::nullopt;
    }
    registry.resetPuzzlesInPack(pack);
    const std::string body = mailBody(*pack);
    // Under the data folder's rule: a file there that this run could not reach is not written over.
    const plat::DataFile file(kFileName, "export");
    const std::string path = file.path();
    // A failed write returns before any mail program is launched, so a draft never names a file
    // that was not written.
    if (!file.write(body)) {
        plat::logError("export: could not write {}", path);
        return std::nullopt;
    }
    plat::logInfo("export: the levels of \"{}\" written to {}", pack->packName(), path);
    // A launch failure is only logged, because the file already holds the export and its path is
    // still the result.
    if (!plat::launchProcess(mailCommand(body, path))) {
        plat::logInfo("export: no mail program took the draft; the file is all there is");
    }
    return path;
}

}  // namespace zel
