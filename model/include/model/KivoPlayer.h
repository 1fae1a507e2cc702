#pragma once
// The bare identity of a player: ids, names, device. KivoPuzzlePlayer adds the level results.
#include <optional>
#include <string>

namespace plat {
class Coder;
class Decoder;
}  // namespace plat

namespace zel {

class KivoPlayer {
public:
    // A plain identity: type 0, the device's per-vendor identifier.
    KivoPlayer();
    // A record read from an archive takes its device id from the archive: the device is not asked
    // (a look at a stored record reads no other file).
    struct ReadFromArchive {};
    explicit KivoPlayer(ReadFromArchive) {}
    virtual ~KivoPlayer() = default;

    const std::optional<std::string>& player_id() const { return player_id_; }
    const std::optional<std::string>& name() const { return name_; }
    // The picture address; KivoPuzzlePlayer computes it from the social-network id.
    virtual std::optional<std::string> image() const { return image_; }
    const std::string& deviceID() const { return deviceID_; }
    int type() const { return type_; }
    const std::optional<std::string>& facebookId() const { return facebookId_; }
    const std::optional<std::string>& facebookName() const { return facebookName_; }

    void setFacebookId(std::optional<std::string> id) { facebookId_ = std::move(id); }
    void setFacebookName(std::optional<std::string> name) { facebookName_ = std::move(name); }

protected:
    // The identity keys of the player archive, in their order.
    void encodePlayerKeys(plat::Coder& coder) const;
    void decodePlayerKeys(plat::Decoder& decoder);
    void setType(int type) { type_ = type; }

private:
    std::optional<std::string> player_id_;
    std::optional<std::string> name_;
    std::optional<std::string> image_;
    std::string deviceID_;
    int type_ = 0;
    std::optional<std::string> facebookId_;
    std::optional<std::string> facebookName_;
};

}  // namespace zel
