#pragma once
// The root of the editor's pack archive "packs.file": the registry's list of packs, in order.
// An archive's root must be an object, so the list travels inside this record under "packs".
#include <memory>
#include <string>
#include <vector>

#include "model/KivoPuzzlePack.h"
#include "platform/Archivable.h"

namespace plat {
class Decoder;
}  // namespace plat

namespace zel {

class KivoPuzzlePackList : public plat::Archivable {
public:
    static constexpr const char* kArchiveClassName = "KivoPuzzlePackList";
    using PackList = std::vector<std::shared_ptr<KivoPuzzlePack>>;

    KivoPuzzlePackList() = default;
    explicit KivoPuzzlePackList(PackList packs) : packs_(std::move(packs)) {}

    const PackList& packs() const { return packs_; }

    std::string archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override;
    static std::shared_ptr<KivoPuzzlePackList> initWithCoder(plat::Decoder& decoder);

private:
    PackList packs_;
};

}  // namespace zel
