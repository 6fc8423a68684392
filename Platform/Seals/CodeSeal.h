#pragma once

// Code seals: our code-signature format, shared by the in-process checks and the
// `codesign` stand-in. Stored seals depend on it: change it only with a new format.
//
// Where the seal of an object lives (a path that is a symbolic link stands for
// what it resolves to):
//   folder B with a Contents/ folder     B/Contents/_CodeSignature/seal.json
//   any other folder B (a framework)     B/_CodeSignature/seal.json
//   regular file F                       F.seal, beside it
//
// The seal file, JSON with sorted keys:
//   "format"       1
//   "body"         the body text (below), signed as exactly these bytes
//   "signature"    team seals: Base64 Ed25519 signature of the body by the signer key
//   "certificate"  team seals: the signer's certificate (SealCertificate.h), signed by a trust anchor
// An ad-hoc seal has neither signature nor certificate, and so never a team.
//
// The body text: compact JSON with sorted keys.
//   folder  {"entitlements"?, "entries": [...], "identifier", "kind": "bundle"}
//   file    {"entitlements"?, "identifier", "kind": "file", "sha256", "size"}
// "identifier" is the non-empty signing identifier; "entitlements" the Base64 of the
// entitlements document's bytes. A folder's "entries" list, sorted by path, every
// regular file and symbolic link below B but the seal's own _CodeSignature folder;
// hidden entries count, folders are walked but not listed, links are not followed:
//   {"executable": <any execute bit>, "path", "sha256", "size", "type": "file"}
//   {"path", "target", "type": "symlink"}
// Paths are relative to B with "/" between components; a link's target is relative
// and resolves inside B. Any other kind of entry cannot be sealed. A bundle nested in
// another is sealed first: its seal is then content of the outer one.
//
// A check answers in this order: the seal is readable and well-formed and matches
// the object's kind; a team seal's certificate was signed by one of the trust anchors
// and the body's signature verifies under the key it certifies (only then is the team
// reported); no entry was added, none is missing, none changed kind, size,
// executable flag or link target, and every file still has its digest.

#include "Platform/Seals/SealCheck.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tessra {

class Ed25519PrivateKey;
class SealAnchors;
class SealCertificate;

namespace CodeSeal {

/// Where the seal of `code` lives, by what is on disk now. Throws `SealError`
/// (`objectNotFound`, `objectUnreadable`, `objectUnsupported`).
[[nodiscard]] std::filesystem::path sealLocation(const std::filesystem::path& code);

/// Checks `code` against its seal, taking a team only from a certificate that one of
/// `anchors` signed. A certificate none of them signed ends `validity` there, while the
/// contents are still judged (`contentsValidity`), so an intact bundle of an unknown team
/// is told from a damaged one. Never throws; reads every sealed file, so it blocks for as long.
[[nodiscard]] SealCheck check(const std::filesystem::path& code, const SealAnchors& anchors) noexcept;

/// Seals `code` ad hoc under `identifier`, replacing any seal it had; `entitlements`
/// are the raw bytes of an entitlements document. Throws `SealError` (an object
/// status, `invalidIdentity`, `resourceUnsealable`) and `std::filesystem::filesystem_error`.
void sealAdHoc(const std::filesystem::path& code, const std::string& identifier,
               const std::optional<std::string>& entitlements = std::nullopt);

/// Seals `code` for the signer that `certificate` names, signing the body with
/// `signerKey`, replacing any seal it had. Throws as `sealAdHoc`, `SealError`
/// (`keyMismatch`) when `signerKey` is not the certified key, and `Ed25519Error`.
void sealForTeam(const std::filesystem::path& code, const std::string& identifier,
                 const Ed25519PrivateKey& signerKey, const SealCertificate& certificate,
                 const std::optional<std::string>& entitlements = std::nullopt);

} // namespace CodeSeal
} // namespace tessra
