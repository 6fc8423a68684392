# Warns when the build pins no key for the catalogs of official repositories: such a
# program reads the default repository's catalog unsigned and refuses repositories of
# trust official. Included by the configure step; runs on its own too:
#   cmake -DTESSRA_OFFICIAL_CATALOG_KEY=<key> -P cmake/OfficialCatalogKey.cmake
string(STRIP "${TESSRA_OFFICIAL_CATALOG_KEY}" tessra_official_catalog_key)
if(tessra_official_catalog_key STREQUAL "")
  message(WARNING
    "TESSRA_OFFICIAL_CATALOG_KEY is empty: the default repository's catalog will be read unsigned "
    "and repositories of trust official refused. Pass -DTESSRA_OFFICIAL_CATALOG_KEY=<Base64 Ed25519 public key> "
    "to have their catalogs verified.")
endif()
unset(tessra_official_catalog_key)
