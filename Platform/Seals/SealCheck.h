#pragma once

#include "Platform/Seals/SealStatus.h"

#include <optional>
#include <string>

namespace tessra {

/// What checking code against its seal found.
struct SealCheck final {
    /// `ok` when the path names a file or folder that could be examined; otherwise
    /// why not, and nothing below is set.
    SealStatus openStatus = SealStatus::ok;
    /// `ok` when the seal is sound, its signer verifies and the code on disk matches
    /// it; otherwise the first fault found.
    SealStatus validity = SealStatus::ok;
    /// Whether the seal's contents hold, judged without asking who vouches for the
    /// signer: the body's signature under the key the certificate names, then every
    /// entry on disk. Equal to `validity`, except that an untrusted certificate does
    /// not stop the check; absent when there is no seal or nothing could be examined.
    std::optional<SealStatus> contentsValidity;
    /// The signing identifier of a readable seal, whether or not it verifies.
    std::optional<std::string> identifier;
    /// The team and signer name of a certificate that a trust anchor signed, over
    /// a body whose signature verifies under the certified key; never otherwise.
    std::optional<std::string> teamIdentifier;
    std::optional<std::string> signerName;
    /// The entitlements document recorded in a readable seal, as its raw bytes.
    std::optional<std::string> entitlements;
    /// A readable seal without signer: integrity only, no team.
    bool adHoc = false;

    [[nodiscard]] bool valid() const noexcept { return openStatus == SealStatus::ok && validity == SealStatus::ok; }
};

} // namespace tessra
