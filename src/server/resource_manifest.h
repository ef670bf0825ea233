#pragma once

#include "server/content_pack.h"
#include "server/public_links.h"
#include "service/protocol/manifest_records.h"

namespace bv::server {

using ResourceManifest = protocol::WrapperEntity<protocol::MainCategoryEntity>;

// Every picture of the pack for a bulk download ahead of play: the main level tiles under
// "mainCategory", one "subCategory" folder per main level with its sub level tiles, and one
// "openCard" folder per main level with its question pictures. "background" and
// "cardObject" are empty: the pack has no such pictures. Each picture is listed once per
// folder, its file name being its path in the pack with "/" turned into "_".
ResourceManifest resource_manifest(const ContentPack& pack, const PublicLinks& links);

}  // namespace bv::server
