# Assembles the web game's folder of static files: the compiled page, the page's own files,
# the content pack's pictures, the word puzzles' pictures (at their place below the asset
# folder: puzzles/pictures) and the service worker with the list of files it keeps.
# cmake -DBUILD=... -DPAGE=... -DCONTENT=... -DPUZZLE_PICTURES=... -DSITE=... -P make_site.cmake
file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}")
# The game's code is asked for while the page is still read, not once its script has run. Its
# data package is not: it is read into the file system only when the runtime starts, long after
# it has arrived, and asked for beside the code it slowed the code's download and compilation
# (some 30 ms later to the first frame).
file(READ "${BUILD}/brainvale.html" page)
string(REPLACE "<link rel=\"manifest\"" "<link rel=\"preload\" href=\"brainvale.wasm\" as=\"fetch\" type=\"application/wasm\" crossorigin>
<link rel=\"manifest\"" page "${page}")
file(WRITE "${SITE}/index.html" "${page}")
set(files "./" "index.html")
foreach(f brainvale.js brainvale.wasm brainvale.data brainvale.worker.js)
  if(EXISTS "${BUILD}/${f}")
    file(COPY_FILE "${BUILD}/${f}" "${SITE}/${f}")
    list(APPEND files "${f}")
  endif()
endforeach()
foreach(f manifest.webmanifest icon-192.png icon-512.png)
  file(COPY_FILE "${PAGE}/${f}" "${SITE}/${f}")
  list(APPEND files "${f}")
endforeach()
file(COPY "${CONTENT}/pictures" DESTINATION "${SITE}")
file(COPY "${PUZZLE_PICTURES}" DESTINATION "${SITE}/puzzles")

# A new version of any game file is a new cache: the old one is dropped when it activates.
set(hashes "")
foreach(f IN LISTS files)
  if(NOT f STREQUAL "./")
    file(SHA256 "${SITE}/${f}" h)
    string(APPEND hashes "${h}")
  endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 BV_SITE_VERSION)
list(JOIN files "', '" BV_SITE_FILES)
set(BV_SITE_FILES "'${BV_SITE_FILES}'")
configure_file("${PAGE}/sw.js" "${SITE}/sw.js" @ONLY)
